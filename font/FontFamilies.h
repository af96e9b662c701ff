#pragma once
// The installed font families, as fontconfig lists them: each family's name
// with the file and face of its regular style (or its first style), sorted
// by name, for a list the user picks from.

#include <QString>

#include <vector>

class FontFamilies {
public:
    struct Family {
        QString name;
        QString path;
        int index = 0;
    };

    static std::vector<Family> List();
};

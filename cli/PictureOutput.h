#pragma once
// Writes one or more pictures as a whole: each file is written through its
// own AtomicFileWriter, and none takes its new content until all of them
// were encoded and flushed completely, so a failure leaves no new or
// half-written file. The format follows each path's extension
// (PictureWriter), as the main window's save does.

#include <QImage>
#include <QString>

#include <vector>

class PictureOutput {
public:
    void Add(const QString& path, const QImage& image);
    // Writes every picture added. False, with the failing path and reason.
    bool WriteAll(QString& failedPath, QString& reason);

private:
    struct Item {
        QString path;
        QImage image;
    };
    std::vector<Item> m_items;
};

#pragma once
// The program's string table.

#include <QString>

// The string with the given IDS_ number; empty when there is none.
QString LoadResourceString(int id);

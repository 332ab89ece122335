// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <string>

#include "test_support.h"

using rezizeza::test::readFile;
using rezizeza::test::writeFile;

// The child of `parent` registered under `name`; fails the test when there is none.
template <typename T>
T* named(const QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromUtf8(name));
    if (!found) qFatal("no control named %s", name);
    return found;
}

inline QString u8(const char* text) { return QString::fromUtf8(text); }

// The settings file's text without its last line, the window's place, which depends on the
// display.
inline std::string withoutWindowPlace(std::string text) {
    const std::size_t place = text.rfind("Fenster:");
    if (place != std::string::npos) text.erase(place);
    return text;
}

#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

namespace bytrow::test {

// The Qt test programs run on the offscreen platform unless QT_QPA_PLATFORM
// names another: this is the one place that says so, and it holds however a
// program is started (by ctest, by ctest listing the tests, or by hand on a
// machine without a display). Called before the application object is made.
inline void UseOffscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The Qt test programs draw with one face on every system: the one
// fontconfig gives on Linux for the default "Sans Serif". Qt's own list of
// fonts (offscreen on Windows) has no such name and took the first DejaVu
// face it found, whose wider letters wrap a memo elsewhere. Called once the
// application object is made.
inline void UseOneFaceEverywhere()
{
    QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

} // namespace bytrow::test

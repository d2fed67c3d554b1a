/*
 * Prepares an application object that must already exist, and ends the program by closing windows,
 * which may refuse.
 */
#include "app/Application.h"

#include <QApplication>

#include "app/ApplicationTitle.h"
#include "app/ScrollBarStyle.h"
#include "memo/SetUpMemos.h"

namespace bytrow {

void SetUpApplication()
{
    SetApplicationTitle();
    ScrollBarStyle::InstallWhereNeeded();
    SetUpMemos();
}

void EndTheProgram()
{
    QApplication::closeAllWindows();
}

} // namespace bytrow

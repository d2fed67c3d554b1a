#include "app/Application.h"

#include <QApplication>

#include "app/ApplicationTitle.h"
#include "memo/SetUpMemos.h"

namespace bytrow {

void SetUpApplication()
{
    SetApplicationTitle();
    SetUpMemos();
}

void EndTheProgram()
{
    QApplication::closeAllWindows();
}

} // namespace bytrow

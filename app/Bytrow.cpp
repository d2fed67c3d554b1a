#include <QApplication>
#include <QIcon>

#include "app/Application.h"
#include "app/StopSignals.h"
#include "app/Unit1.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    bytrow::SetUpApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("bytrow"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bytrow.png")));

    bytrow::TForm1 Form1;
    Form1.show();
    // A request from outside to end the program closes every window as its
    // close button would, a box the window waits on included.
    const bytrow::StopSignals stop(bytrow::EndTheProgram);
    // Closing the window ends the loop and the program; nothing is saved.
    return application.exec();
}

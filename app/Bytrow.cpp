#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

#include "app/Application.h"
#include "app/MissingDisplay.h"
#include "app/StopSignals.h"
#include "app/Unit1.h"

int main(int argc, char** argv)
{
    // Without a display Qt aborts with a text about its plugins: say instead
    // what is missing, before Qt starts.
    if (const std::string missing = bytrow::MissingDisplay({argv, static_cast<std::size_t>(argc)},
            [](const char* name) { return std::getenv(name); });
        !missing.empty()) {
        std::fprintf(stderr, "%s\n", missing.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    bytrow::SetUpApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.bytrow.Bytrow"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/bytrow.png")));

    bytrow::TForm1 Form1;
    Form1.show();
    // A request from outside to end the program closes every window as its
    // close button would, a box the window waits on included.
    const bytrow::StopSignals stop(bytrow::EndTheProgram);
    // Closing the window ends the loop and the program; nothing is saved.
    return application.exec();
}

// Loaded into the installed program (LD_PRELOAD) by scripts/check-package.sh,
// where no test tool is installed: once the window is up it clicks "load
// A.txt", "-->>", "Save B.txt" and "Sqve B.bin" in turn, answers the "ok"
// box, prints every box's text ("box: ok") and closes the window, so the
// program ends with status 0. Any other box (a failure) ends it with 3.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <cstdio>

namespace {

bool sawFailure = false;

// The boxes come while a command runs (the "ok" box holds "Sqve B.bin"):
// each one is read and answered from a timer that runs meanwhile.
void AnswerBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible())
            continue;
        const QString text = box->text();
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        if (text != QStringLiteral("ok"))
            sawFailure = true;
        box->done(QMessageBox::Ok);
    }
}

QPushButton* Button(const QString& caption)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QPushButton*>(widget);
        if (button != nullptr && button->text() == caption && button->window()->isVisible())
            return button;
    }
    return nullptr;
}

void ClickEveryButton()
{
    const std::array captions{QStringLiteral("load A.txt"), QStringLiteral("-->>"), QStringLiteral("Save B.txt"),
        QStringLiteral("Sqve B.bin")};
    for (const QString& caption : captions) {
        QPushButton* button = Button(caption);
        if (button == nullptr) {
            std::fprintf(stderr, "no button \"%s\" in the window\n", qPrintable(caption));
            QCoreApplication::exit(3);
            return;
        }
        // A command runs inside its click and handles events meanwhile.
        std::fprintf(stderr, "click: %s\n", qPrintable(caption));
        button->click();
    }
    if (sawFailure) {
        QCoreApplication::exit(3);
        return;
    }
    QApplication::closeAllWindows();
}

void Start()
{
    auto* boxes = new QTimer(qApp);
    QObject::connect(boxes, &QTimer::timeout, AnswerBoxes);
    boxes->start(20);
    // Once the event loop runs, the window is shown.
    QTimer::singleShot(0, qApp, ClickEveryButton);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)

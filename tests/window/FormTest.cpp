#include "tests/window/FormTest.h"

#include <cstddef>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "memo/TMemo.h"

namespace bytrow::test {

namespace {

constexpr char TakenProperty[] = "bytrowTestBoxTaken";

// Looks for a modal message box every few milliseconds while a click runs
// (also from inside the event processing of a long command), adds what it
// shows to `seen` and closes it with a mouse click on its button. With clicks
// inside clicks, whichever watcher comes first takes the box.
class BoxWatcher {
public:
    BoxWatcher(TForm1& form, std::vector<SeenBox>& seen) : seen_(seen), form_(form)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

private:
    void Look()
    {
        // Not before the box is on the screen: until then a window manager may
        // not have put its frame around it. Measuring the frame handles events,
        // so another watcher may look meanwhile: the box is marked as taken.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()
            || box->property(TakenProperty).toBool())
            return;
        box->setProperty(TakenProperty, true);
        const QPointer<QMessageBox> stillThere(box);
        const QRect frame = OuterFrame(*box);
        if (stillThere.isNull() || !box->isVisible())
            return;

        SeenBox seen;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
        seen.modality = box->windowModality();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.frame = frame;
        seen.screen = box->screen()->availableGeometry();
        seen.memo1HasSelection = form_.Memo1->HasSelectedText();
        seen_.push_back(seen);

        if (!box->buttons().isEmpty())
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        else
            box->done(QDialog::Rejected);
    }

    std::vector<SeenBox>& seen_;
    TForm1& form_;
    QTimer timer_;
};

} // namespace

void FormTest::SetUp()
{
    TempDirTest::SetUp();
    if (HasFatalFailure())
        return;
    form = std::make_unique<TForm1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void FormTest::TearDown()
{
    form.reset();
    TempDirTest::TearDown();
}

std::vector<SeenBox> FormTest::Click(QAbstractButton* button)
{
    const std::size_t first = seenBoxes_.size();
    {
        BoxWatcher watcher(*form, seenBoxes_);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    return {seenBoxes_.begin() + static_cast<std::ptrdiff_t>(first), seenBoxes_.end()};
}

std::vector<SeenBox> FormTest::While(const std::function<void()>& action)
{
    const std::size_t first = seenBoxes_.size();
    {
        BoxWatcher watcher(*form, seenBoxes_);
        action();
        QCoreApplication::processEvents();
    }
    return {seenBoxes_.begin() + static_cast<std::ptrdiff_t>(first), seenBoxes_.end()};
}

QString Latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace bytrow::test

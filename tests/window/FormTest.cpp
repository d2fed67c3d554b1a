#include "tests/window/FormTest.h"

#include <cstddef>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/TMemo.h"

namespace bytrow::test {

namespace {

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
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        SeenBox seen;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.textFormat = box->textFormat();
        seen.modality = box->windowModality();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        seen.frame = box->frameGeometry();
        seen.screen = box->screen()->availableGeometry();
        seen.memo1HasSelection = form_.Memo1->hasSelectedText();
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

QString Latin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace bytrow::test

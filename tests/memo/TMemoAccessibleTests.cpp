// What a screen reader sees of a memo: its text, caret and selection, and one
// notice for each change the memo makes, with the right places.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "conversions/LineBreak.h"
#include "conversions/LineList.h"
#include "memo/TMemo.h"
#include "tests/memo/MemoLines.h"
#include "tests/support/DesignedPlaces.h"
#include "tests/support/NamedRow.h"

namespace bytrow::test {

namespace {

// Qt's accessibility comes on a moment after the start where a bus is up:
// waited for, half a minute at the most.
constexpr int ActivationMs = 30'000;

// A notice an assistive technology would get.
struct Notice {
    QAccessible::Event type;
    int position;
    QString text;
};

std::vector<Notice>* recorded = nullptr;

void Record(QAccessibleEvent* event)
{
    if (recorded == nullptr)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        recorded->push_back({event->type(), inserted->changePosition(), inserted->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        recorded->push_back({event->type(), removed->changePosition(), removed->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        auto* caret = static_cast<QAccessibleTextCursorEvent*>(event);
        recorded->push_back({event->type(), caret->cursorPosition(), QString()});
        break;
    }
    default: break;
    }
}

// A shown memo, as an assistive technology asks it.
class MemoAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 300);
        memo_ = new TMemo(TMemo::Wrapping::Words, host_.get());
        memo_->setGeometry(10, 10, 233, 200);
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
    }

    void TearDown() override { host_.reset(); }

    QAccessibleTextInterface* Text() const
    {
        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
        return memo != nullptr ? memo->textInterface() : nullptr;
    }

    std::unique_ptr<QWidget> host_;
    TMemo* memo_ = nullptr;
};

// The same with an assistive technology listening: every notice the memo
// gives is recorded. Qt turns its accessibility on only where such a
// technology's bus is up (as bench/lag.sh starts one); elsewhere these tests
// are skipped.
class MemoNoticeTest : public MemoAccessibleTest {
protected:
    void SetUp() override
    {
        MemoAccessibleTest::SetUp();
        if (HasFatalFailure())
            return;
        previousHandler_ = QAccessible::installUpdateHandler(Record);
        // Active only where an assistive technology's bus is up: the bridge
        // finds out a moment after the start. The offscreen platform has no
        // bridge at all.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            static_cast<void>(QTest::qWaitFor([] { return QAccessible::isActive(); }, ActivationMs));
        if (!QAccessible::isActive()) {
            // Where a session with the accessibility bus was asked for
            // (scripts/a11y-session.sh), its absence is a failure.
            ASSERT_FALSE(qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
                << "Qt's accessibility did not come on";
            GTEST_SKIP() << "no assistive technology listens here";
        }
        recorded = &notices_;
    }

    void TearDown() override
    {
        recorded = nullptr;
        QAccessible::installUpdateHandler(previousHandler_);
        MemoAccessibleTest::TearDown();
    }

    std::vector<Notice> Of(QAccessible::Event type) const
    {
        std::vector<Notice> of;
        for (const auto& notice : notices_)
            if (notice.type == type)
                of.push_back(notice);
        return of;
    }

    std::vector<Notice> notices_;
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

TEST_F(MemoAccessibleTest, TextIsReadByOffsetsThatAreBytePlaces)
{
    memo_->SetText("55\r\n8B \xE9\r\nEC");
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 12);
    EXPECT_EQ(text->text(4, 10), QString::fromLatin1("8B \xE9\r\n"));
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QString::fromLatin1("8B \xE9\r\n"));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 10);
    EXPECT_EQ(text->textAtOffset(11, QAccessible::LineBoundary, &start, &end), QString("EC"));
    EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), QString("55\r\n"));
    EXPECT_EQ(text->textAfterOffset(5, QAccessible::LineBoundary, &start, &end), QString("EC"));
    EXPECT_EQ(text->textAtOffset(4, QAccessible::CharBoundary, &start, &end), QString("8"));
}

TEST_F(MemoAccessibleTest, NameAndDescriptionAreThoseTheWindowGivesTheMemo)
{
    memo_->setAccessibleName(QStringLiteral("Values"));
    memo_->setAccessibleDescription(QStringLiteral("The values, one per line"));
    memo_->SetText("55\r\n");
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), QStringLiteral("Values"));
    EXPECT_EQ(memo->text(QAccessible::Description), QStringLiteral("The values, one per line"));
    EXPECT_EQ(memo->role(), QAccessible::EditableText);
}

TEST_F(MemoAccessibleTest, CaretAndSelectionAreTheMemos)
{
    memo_->SetText("0x55,0x8B,\r\n");
    memo_->SetSelection(5, 10);
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->cursorPosition(), 10);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    text->setCursorPosition(2);
    EXPECT_EQ(text->selectionCount(), 0);
    EXPECT_EQ(memo_->Caret(), 2u);
}

TEST_F(MemoAccessibleTest, EditsThroughTheInterfaceReachTheMemo)
{
    memo_->SetText("55\r\n");
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(memo_);
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(memo->editableTextInterface(), nullptr);
    memo->editableTextInterface()->insertText(4, "8B\r\n");
    memo->editableTextInterface()->replaceText(0, 2, QString::fromLatin1("\xE9"));
    memo->editableTextInterface()->deleteText(1, 3);
    EXPECT_EQ(memo_->Text(),
        "\xE9"
        "8B\r\n");
}

// The lines a screen reader reads are the rows the memo shows, the same
// rows the commands read as its lines ("-->>"): each row's text, with its
// line break where it ends a line of the text. An offset where a wrapped line
// goes on in the next row is in that next row.
struct Span {
    std::size_t start;
    std::size_t end;
};

// The rows of `text` as the commands read the memo's lines, each with the
// line break that follows it; an empty last line ends the list.
std::vector<Span> RowsOf(const std::string& text, const LineList& lines)
{
    std::vector<Span> rows;
    std::size_t at = 0;
    for (const std::string_view line : lines) {
        EXPECT_EQ(text.substr(at, line.size()), line);
        std::size_t end = at + line.size();
        if (end < text.size())
            end += LineBreakLength(text, end);
        rows.push_back({at, end});
        at = end;
    }
    if (text.empty() || IsLineBreakByte(text.back()))
        rows.push_back({text.size(), text.size()});
    return rows;
}

struct LinesRow : NamedRow {
    TMemo::Wrapping wrapping;
    std::string text;
};

class MemoAccessibleLines : public MemoAccessibleTest, public ::testing::WithParamInterface<LinesRow> {};

TEST_P(MemoAccessibleLines, LinesAreTheRowsShown)
{
    TMemo* memo = new TMemo(GetParam().wrapping, host_.get());
    memo->setGeometry(GetParam().wrapping == TMemo::Wrapping::Words ? DesignedMemo1 : DesignedMemo2);
    memo->show();
    const std::string& text = GetParam().text;
    memo->SetText(text);
    const std::vector<Span> rows = RowsOf(text, Lines(*memo));
    ASSERT_FALSE(HasFailure());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* lines = accessible->textInterface();
    ASSERT_NE(lines, nullptr);
    const auto expect = [&](const QString& got, int start, int end, const Span* row, const char* which, int offset) {
        if (row == nullptr || row->start == row->end) {
            EXPECT_EQ(got, QString()) << which << " " << offset;
            return;
        }
        EXPECT_EQ(got, QString::fromLatin1(text.substr(row->start, row->end - row->start))) << which << " " << offset;
        EXPECT_EQ(start, static_cast<int>(row->start)) << which << " " << offset;
        EXPECT_EQ(end, static_cast<int>(row->end)) << which << " " << offset;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t last = std::max(rows[i].end, rows[i].start + 1);
        for (std::size_t pos = rows[i].start; pos < last && pos <= text.size(); ++pos) {
            const int offset = static_cast<int>(pos);
            int start = 0;
            int end = 0;
            const QString at = lines->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            expect(at, start, end, &rows[i], "at", offset);
            const QString before = lines->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end);
            expect(before, start, end, i > 0 ? &rows[i - 1] : nullptr, "before", offset);
            const QString after = lines->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end);
            expect(after, start, end, i + 1 < rows.size() ? &rows[i + 1] : nullptr, "after", offset);
        }
    }
}

const std::string Sentence = "DEADBEEF 00C0FFEE 7F 55 8B EC 83 EC 18 53 56 57 8B 7D 08 85 FF 74 2D 8B 45 0C 50 E8";

INSTANTIATE_TEST_SUITE_P(Texts, MemoAccessibleLines,
    ::testing::Values(LinesRow{"WrappedLine", TMemo::Wrapping::Words, "top\r\n" + Sentence + "\r\nbottom"},
        LinesRow{"WordWiderThanTheMemo", TMemo::Wrapping::Words, std::string(200, 'x') + "\r\nx"},
        LinesRow{"LoneBreaks", TMemo::Wrapping::None, "a\nb\rc\r\n\r\nd"},
        LinesRow{"EmptyLines", TMemo::Wrapping::Words, "\r\n\r\nx\r\n"},
        LinesRow{"UnwrappedLongLine", TMemo::Wrapping::None, Sentence + "\r\n" + Sentence},
        LinesRow{"Empty", TMemo::Wrapping::Words, ""}),
    RowName);

// The same rows reach a screen reader on the accessibility bus: a client
// (tests/memo/atspi_lines.py, with pyatspi) asks for the line at offsets in
// every row of a wrapped text. Only where the bus is up
// (scripts/a11y-session.sh).
TEST_F(MemoAccessibleTest, ScreenReaderOnTheBusGetsTheRowsShown)
{
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        GTEST_SKIP() << "no accessibility bus here";
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, ActivationMs));
    const std::string text = "top\r\n" + Sentence + " " + Sentence + "\r\nbottom";
    memo_->SetText(text);
    const LineList shown = Lines(*memo_);
    ASSERT_GT(shown.size(), 4u);
    QStringList offsets;
    std::vector<int> asked;
    for (std::size_t pos = 0; pos <= text.size(); pos += 7) {
        asked.push_back(static_cast<int>(pos));
        offsets << QString::number(pos);
    }
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(BYTROW_ATSPI_LINES), QString::number(QCoreApplication::applicationPid()), offsets.join(',')});
    // The memo answers while the client asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 60000));
    ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
    const QStringList answers = QString::fromLatin1(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(answers.size(), static_cast<qsizetype>(asked.size()));
    const std::vector<Span> rows = RowsOf(text, shown);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const QStringList fields = answers[i].split(' ');
        ASSERT_EQ(fields.size(), 4) << answers[i].toStdString();
        const auto pos = static_cast<std::size_t>(asked[i]);
        // The row that holds the offset; the end of the text is in the last.
        const Span row = *std::find_if(rows.rbegin(), rows.rend(), [&](const Span& r) { return r.start <= pos; });
        EXPECT_EQ(fields[0].toInt(), asked[i]);
        EXPECT_EQ(fields[1].toULongLong(), row.start) << "offset " << asked[i];
        EXPECT_EQ(fields[2].toULongLong(), row.end) << "offset " << asked[i];
        const QByteArray line = fields[3] == QLatin1String("-") ? QByteArray()
                                                                : QByteArray::fromHex(fields[3].toLatin1());
        EXPECT_EQ(line.toStdString(), text.substr(row.start, row.end - row.start)) << "offset " << asked[i];
    }
}

TEST_F(MemoNoticeTest, ReplacedTextIsNoticedOnceRemovedAndOnceInserted)
{
    memo_->SetText("typed");
    notices_.clear();
    memo_->SetText("55\r\n8B\r\n");
    const auto removed = Of(QAccessible::TextRemoved);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].position, 0);
    EXPECT_EQ(removed[0].text, "typed");
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, "55\r\n8B\r\n");
}

TEST_F(MemoNoticeTest, BigTextIsNoticedInPiecesThatJoinToIt)
{
    std::string big;
    while (big.size() < 700'000)
        big += "8B\r\n";
    memo_->SetText(big);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_GT(inserted.size(), 1u);
    QString joined;
    for (const auto& piece : inserted) {
        EXPECT_EQ(piece.position, joined.size());
        joined += piece.text;
    }
    EXPECT_EQ(joined, QString::fromLatin1(big));
}

TEST_F(MemoNoticeTest, HugeChangeIsToldByItsFirstPartAndHowManyMore)
{
    // Over 16 MB: the first 4,096 characters, and how many more there
    // are; the reader asks for the rest when it wants it.
    std::string huge;
    while (huge.size() < 17'000'000)
        huge += "8B\r\n";
    memo_->SetText("typed");
    notices_.clear();
    memo_->SetText(huge);
    memo_->SetText("x");
    const QString more = QStringLiteral(" ... and %1 more characters").arg(huge.size() - 4096);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 2u);
    EXPECT_EQ(inserted[0].position, 0);
    EXPECT_EQ(inserted[0].text, QString::fromLatin1(huge.substr(0, 4096)) + more);
    EXPECT_EQ(inserted[1].text, "x");
    const auto removed = Of(QAccessible::TextRemoved);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].text, "typed");
    EXPECT_EQ(removed[1].position, 0);
    EXPECT_EQ(removed[1].text, QString::fromLatin1(huge.substr(0, 4096)) + more);
    // The reader reads any part of it on request.
    memo_->Undo();
    ASSERT_NE(Text(), nullptr);
    EXPECT_EQ(Text()->text(2'000'000, 2'000'008), QString::fromLatin1(huge.substr(2'000'000, 8)));
}

TEST_F(MemoNoticeTest, AppendedRowsOver16MegabytesAreToldByTheirFirstPart)
{
    LineList rows(2'500'000, "0x55,");
    memo_->SetText("");
    notices_.clear();
    memo_->AppendLines(rows);
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_TRUE(inserted[0].text.startsWith(QStringLiteral("0x55,\r\n0x55,\r\n")));
    EXPECT_TRUE(inserted[0].text.endsWith(QStringLiteral(" ... and %1 more characters").arg(2'500'000 * 7 - 4096)));
}

// A reader that keeps a copy of the text from the notices alone, as one
// that counts offsets from them does, stays in step with the text it can ask
// for: every notice of a change, however big, tells its characters at the
// places they stand, and the caret's place is within the text.
struct InStepRow : NamedRow {
    std::string before;
    std::function<void(TMemo&)> change;
};

class MemoNoticesInStep : public MemoNoticeTest, public ::testing::WithParamInterface<InStepRow> {};

// About 3 MB of values, one a line, as a load of 819,200 of them is.
std::string HugeValues()
{
    std::string huge;
    while (huge.size() < 3'276'800)
        huge += "8B\r\n";
    return huge;
}

TEST_P(MemoNoticesInStep, AReaderCountingFromTheNoticesKeepsInStep)
{
    const InStepRow& row = GetParam();
    memo_->SetText(row.before);
    notices_.clear();
    row.change(*memo_);
    QString copy = QString::fromLatin1(row.before);
    int caret = 0;
    for (const Notice& notice : notices_) {
        if (notice.type == QAccessible::TextRemoved) {
            ASSERT_LE(notice.position + notice.text.size(), copy.size());
            EXPECT_EQ(copy.mid(notice.position, notice.text.size()), notice.text);
            copy.remove(notice.position, notice.text.size());
        } else if (notice.type == QAccessible::TextInserted) {
            ASSERT_LE(notice.position, copy.size());
            copy.insert(notice.position, notice.text);
        } else if (notice.type == QAccessible::TextCaretMoved) {
            caret = notice.position;
        }
    }
    const std::string text = memo_->Text();
    ASSERT_EQ(copy.size(), static_cast<qsizetype>(text.size()));
    EXPECT_TRUE(copy == QString::fromLatin1(text));
    EXPECT_EQ(caret, static_cast<int>(memo_->Caret()));
    ASSERT_NE(Text(), nullptr);
    EXPECT_EQ(Text()->characterCount(), copy.size());
}

INSTANTIATE_TEST_SUITE_P(Changes, MemoNoticesInStep,
    ::testing::Values(InStepRow{"LoadOfThreeMegabytes", "typed", [](TMemo& memo) { memo.SetText(HugeValues()); }},
        InStepRow{"LoadOverThreeMegabytes", HugeValues(), [](TMemo& memo) { memo.SetText("x"); }},
        InStepRow{"UndoOfALoad", "typed",
            [](TMemo& memo) {
                memo.SetText(HugeValues());
                memo.Undo();
                memo.Redo();
            }},
        InStepRow{"RowsAppendedOverAMegabyte", "", [](TMemo& memo) { memo.AppendLines(LineList(300'000, "0x55,")); }},
        InStepRow{"TwoMegabytesPutInTheMiddle", "55\r\n8B\r\nEC",
            [](TMemo& memo) {
                memo.SetCaret(4);
                memo.Replace(4, 2, std::string(std::size_t{2} << 20, 'a'));
            }}),
    RowName);

TEST_F(MemoNoticeTest, OtherMemoEditedWhileABigTextGoesOutIsNoticedAtOnce)
{
    // Events are handled between the pieces of a big text's notices; an
    // edit of the other memo then is told right away, not at its next edit.
    TMemo other(TMemo::Wrapping::None, host_.get());
    std::string big;
    while (big.size() < 700'000)
        big += "8B\r\n";
    QTimer::singleShot(0, &other, [&other] { other.Replace(0, 0, "x"); });
    memo_->SetText(big);
    const auto inserted = Of(QAccessible::TextInserted);
    EXPECT_TRUE(std::any_of(inserted.begin(), inserted.end(), [](const Notice& notice) { return notice.text == "x"; }));
}

TEST_F(MemoNoticeTest, AppendedRowsAreOneNoticeAtTheEnd)
{
    memo_->SetText("abc");
    notices_.clear();
    memo_->BeginAppend();
    memo_->AppendBatch({"0x55,", "0x8B,"});
    memo_->AppendBatch({"0xEC,"});
    memo_->EndAppend();
    const auto inserted = Of(QAccessible::TextInserted);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted[0].position, 3);
    EXPECT_EQ(inserted[0].text, "\r\n0x55,\r\n0x8B,\r\n0xEC,");
    EXPECT_TRUE(Of(QAccessible::TextRemoved).empty());
}

TEST_F(MemoNoticeTest, TakenBackAppendIsNoChangeToNotice)
{
    memo_->SetText("abc");
    notices_.clear();
    memo_->BeginAppend();
    memo_->AppendBatch({"0x55,"});
    memo_->CancelAppend();
    EXPECT_EQ(memo_->Text(), "abc");
    EXPECT_TRUE(Of(QAccessible::TextInserted).empty());
    EXPECT_TRUE(Of(QAccessible::TextRemoved).empty());
}

TEST_F(MemoNoticeTest, CaretMovesAreNoticed)
{
    memo_->SetText("55\r\n8B\r\n");
    notices_.clear();
    memo_->SetCaret(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Of(QAccessible::TextCaretMoved).empty(); }, 10'000));
    const auto moved = Of(QAccessible::TextCaretMoved);
    EXPECT_EQ(moved.back().position, 4);
}

} // namespace

} // namespace bytrow::test

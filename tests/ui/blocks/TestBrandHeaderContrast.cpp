// What is drawn on the brand headers can be read: measured from the grabbed pixels of the real
// headers, in light and dark, not from colour values. A text or icon is compared with the same
// header drawn without its ink (its backing kept), so what lies under each pixel is what it is
// measured against.

#include "support/main/TestMain.h"

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ViewTestSupport.h"

#include "ui/blocks/BrandBacking.h"
#include "ui/blocks/GradientHeader.h"
#include "ui/blocks/HeroChip.h"
#include "ui/blocks/HeroFigure.h"
#include "ui/home/HomeHeader.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/FitLabel.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/ReadingStop.h"
#include "ui/kit/TextLabel.h"
#include "ui/loans/LoanHeaderCard.h"
#include "ui/members/MemberHeaderIdentity.h"
#include "ui/theme/AppColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include <limits>
#include <memory>

using namespace vorimo;

namespace {

// Text stands out from what lies under it by 4.5:1 and icons by 3:1, wherever along the gradient
// they stand: the brand gradient's amber end gives white only about 2.4:1, so both lie on navy.
constexpr qreal kText = 4.5;
constexpr qreal kIcon = 3.0;
// The width of the slices a text is measured in: about a character, so each part of the line is
// measured against the gradient under it.
constexpr int kSlice = 24;

// The most a drawn thing stands out within `box`: the highest contrast of a pixel that differs
// between the picture with it and the picture without it; 0 where nothing differs.
qreal inkContrast(const QImage& with, const QImage& without, const QRect& box) {
    const QImage a = with.convertToFormat(QImage::Format_ARGB32);
    const QImage b = without.convertToFormat(QImage::Format_ARGB32);
    qreal best = 0;
    const QRect inside = box.intersected(a.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                best = std::max(best, test::contrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)));
        }
    }
    return best;
}

// The text in `box` measured slice by slice: the weakest slice that holds ink (0 when none does),
// and where it starts.
struct WeakestSlice {
    qreal contrast = 0;
    int x = 0;
};
WeakestSlice weakestSlice(const QImage& with, const QImage& without, const QRect& box) {
    WeakestSlice weakest{std::numeric_limits<qreal>::max(), box.left()};
    bool inked = false;
    for (int x = box.left(); x <= box.right(); x += kSlice) {
        const qreal c = inkContrast(with, without, QRect(x, box.top(), kSlice, box.height()) & box);
        if (c == 0)
            continue;
        inked = true;
        if (c < weakest.contrast)
            weakest = {c, x};
    }
    return inked ? weakest : WeakestSlice{};
}

// Empty when the text in `box` reads at every slice, else what falls short.
QString textFault(const QImage& with, const QImage& without, const QRect& box, const QString& what) {
    const WeakestSlice weakest = weakestSlice(with, without, box);
    if (weakest.contrast >= kText)
        return {};
    return QStringLiteral("%1: %2:1 at x %3").arg(what).arg(weakest.contrast, 0, 'f', 2).arg(weakest.x);
}

// Keeps the text of a label and its place (the backing under it stays) but draws it in no ink.
template <typename Label> void inkless(Label* label) {
    label->setColorOf(TextLabel::fixed(Qt::transparent));
}

QRect boxIn(const QWidget* widget, const QWidget* top) {
    return {widget->mapTo(top, QPoint(0, 0)), widget->size()};
}

Loan headerLoan(bool penalty) {
    Loan loan;
    loan.code = QStringLiteral("L004");
    loan.statusName = QStringLiteral("Active");
    loan.isOpen = true;
    loan.onPenaltyRate = penalty;
    loan.interestRate = penalty ? 0.10 : 0.07;
    loan.balance = 30800;
    loan.amount = 40000;
    loan.totalRepaid = 12000;
    loan.totalPayable = 42800;
    loan.dueDate = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    return loan;
}

QString shillings(double amount) {
    return QStringLiteral("KES %L1").arg(amount, 0, 'f', 0);
}

// A page with a loan header and a button elsewhere to take the focus from it.
struct LoanHeaderPage {
    QWidget page;
    LoanHeaderCard* card = nullptr;
    QPushButton* other = nullptr;

    LoanHeaderPage(bool penalty, int width) {
        auto* column = new QVBoxLayout(&page);
        card = new LoanHeaderCard(headerLoan(penalty), QStringLiteral("Amina Oduya"), &shillings);
        column->addWidget(card);
        other = new QPushButton(QStringLiteral("Elsewhere"));
        column->addWidget(other);
        column->addStretch(1);
        page.resize(width, 480);
        page.show();
        // Nothing of the header shows a focus in the pictures compared.
        other->setFocus(Qt::OtherFocusReason);
    }
};

// The chip's texts and icon, each measured on its own: the icon in the room left of the texts.
QStringList chipFaults(const QImage& with, const QImage& without, const HeroChip* chip, const QWidget* top) {
    QStringList faults;
    const QString name = chip->accessibleName();
    for (const LineLabel* text : QList<const LineLabel*>{chip->labelLabel(), chip->valueLabel()}) {
        const QString fault =
            textFault(with, without, boxIn(text, top), name + QStringLiteral(", ") + text->text());
        if (!fault.isEmpty())
            faults << fault;
    }
    const QRect box = boxIn(chip, top);
    const QRect iconRoom(box.topLeft(),
                         QSize(chip->labelLabel()->mapTo(chip, QPoint(0, 0)).x(), box.height()));
    const qreal icon = inkContrast(with, without, iconRoom);
    if (icon < kIcon)
        faults << QStringLiteral("%1 icon: %2:1").arg(name).arg(icon, 0, 'f', 2);
    return faults;
}

// The chips' texts in no ink, their icons left out; their fills stay.
void inklessChips(const QList<HeroChip*>& chips) {
    for (HeroChip* chip : chips) {
        inkless(chip->labelLabel());
        inkless(chip->valueLabel());
    }
}

HomeHeader* dashboardHeader(bool withIcons) {
    const HomeHeader::Figure figure{QStringLiteral("Total savings"), QStringLiteral("KES 1,284,500"),
                                    QStringLiteral("Group net worth KES 1,510,200")};
    const QList<HomeHeader::Chip> chips{
        {withIcons ? Icon::named("savings") : Icon(), QStringLiteral("Loans out"), QStringLiteral("KES 412K"),
         [] {}},
        {withIcons ? Icon::named("groups") : Icon(), QStringLiteral("Members"), QStringLiteral("24"), [] {}}};
    return new HomeHeader(1100, QStringLiteral("Umoja Savings Group"), QStringLiteral("Good morning, Grace"),
                          false, figure, chips);
}

// The member record's three chips on the brand gradient, with their icons or without.
GradientHeader* memberChips(bool withIcons) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto icon = [withIcons](const char* name) { return withIcons ? Icon::named(name) : Icon(); };
    row->addWidget(new HeroChip(icon("savings"), QStringLiteral("Saved"), QStringLiteral("KES 84K")), 1);
    row->addWidget(new HeroChip(icon("account_balance"), QStringLiteral("Owes"), QStringLiteral("KES 30K")),
                   1);
    row->addWidget(new HeroChip(icon("autorenew"), QStringLiteral("Turns"), QStringLiteral("1")), 1);
    return new GradientHeader(content, &AppColors::brandGradient);
}

// Draws a text in no ink, whichever kind of label it is.
void inklessText(QWidget* text) {
    if (auto* line = qobject_cast<LineLabel*>(text))
        line->setColorOf(TextLabel::fixed(Qt::transparent));
    else if (auto* label = qobject_cast<TextLabel*>(text))
        label->setColorOf(TextLabel::fixed(Qt::transparent));
}

// The member record's header: who the member is over the three chips.
GradientHeader* memberHeader() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->addWidget(new MemberHeaderIdentity(QStringLiteral("Peter Otieno"),
                                               QStringLiteral("M002 · Member · Joined Mar 2023")));
    column->addWidget(memberChips(true));
    return new GradientHeader(content, &AppColors::brandGradient);
}

// The loan detail's header on a page, with a button under it to take the focus from it.
QWidget* loanHeader(bool penalty) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addWidget(new LoanHeaderCard(headerLoan(penalty), QStringLiteral("Amina Oduya"), &shillings));
    column->addWidget(new QPushButton(QStringLiteral("Elsewhere")));
    return page;
}

// A text drawn on a brand header: how to make the header and where the text is in it.
struct HeaderText {
    std::function<QWidget*()> make;
    std::function<QWidget*(QWidget* header)> find;
    // What holds the focus in both pictures; none: nothing of the header.
    std::function<QWidget*(QWidget* header)> focus = {};
};

HomeHeader* asHome(QWidget* header) {
    return static_cast<HomeHeader*>(header);
}
MemberHeaderIdentity* identityIn(QWidget* header) {
    return header->findChild<MemberHeaderIdentity*>();
}
LoanHeaderCard* loanIn(QWidget* header) {
    return header->findChild<LoanHeaderCard*>();
}

const QMap<QString, HeaderText>& headerTexts() {
    static const QMap<QString, HeaderText> texts{
        {QStringLiteral("home, group name"),
         {[] { return dashboardHeader(true); }, [](QWidget* h) { return asHome(h)->titleLabel(); }}},
        {QStringLiteral("home, greeting"),
         {[] { return dashboardHeader(true); }, [](QWidget* h) { return asHome(h)->subtitleLabel(); }}},
        {QStringLiteral("home, figure caption"),
         {[] { return dashboardHeader(true); },
          [](QWidget* h) { return asHome(h)->figure()->labelLabel(); }}},
        {QStringLiteral("home, figure"),
         {[] { return dashboardHeader(true); },
          [](QWidget* h) { return asHome(h)->figure()->valueLabel(); }}},
        {QStringLiteral("member, name"),
         {[] { return memberHeader(); }, [](QWidget* h) { return identityIn(h)->nameLabel(); }}},
        {QStringLiteral("member, sub-line"),
         {[] { return memberHeader(); }, [](QWidget* h) { return identityIn(h)->subLineLabel(); }}},
        {QStringLiteral("loan, title"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->titleLabel(); }}},
        {QStringLiteral("loan, title, focused"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->titleLabel(); },
          [](QWidget* h) -> QWidget* {
              for (auto* stop : loanIn(h)->findChildren<ReadingStop*>())
                  if (stop->isAncestorOf(loanIn(h)->titleLabel()))
                      return stop;
              return nullptr;
          }}},
        {QStringLiteral("loan, repaid, focused"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->repaidLabel(); },
          [](QWidget* h) -> QWidget* { return loanIn(h)->repaidStop(); }}},
        {QStringLiteral("loan, status"),
         {[] { return loanHeader(false); },
          [](QWidget* h) -> QWidget* {
              for (auto* label : loanIn(h)->findChildren<TextLabel*>())
                  if (label->text() == QStringLiteral("Active"))
                      return label;
              return nullptr;
          }}},
        {QStringLiteral("loan, figure caption"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->hero()->labelLabel(); }}},
        {QStringLiteral("loan, figure"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->hero()->valueLabel(); }}},
        {QStringLiteral("loan, repaid"),
         {[] { return loanHeader(false); }, [](QWidget* h) { return loanIn(h)->repaidLabel(); }}},
    };
    return texts;
}

void addThemeRows() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    for (const int width : {420, 1280}) {
        QTest::addRow("light, %d", width) << false << width;
        QTest::addRow("dark, %d", width) << true << width;
    }
}

QImage grabAt(QWidget* widget, const QSize& size) {
    widget->resize(size);
    widget->show();
    QCoreApplication::processEvents();
    return widget->grab().toImage();
}

} // namespace

class TestBrandHeaderContrast final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::prepareViews(); }
    void cleanup() { test::prepareViews(); }

    // The loan header's note ("7% reducing rate · due …") reads on the brand gradient, and on the
    // navy penalty gradient in its gold.
    void theLoanNoteReads_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("penalty");
        QTest::addColumn<int>("width");
        for (const int width : {420, 1280}) {
            for (const bool dark : {false, true}) {
                QTest::addRow("%s, brand, %d", dark ? "dark" : "light", width) << dark << false << width;
                QTest::addRow("%s, penalty, %d", dark ? "dark" : "light", width) << dark << true << width;
            }
        }
    }
    void theLoanNoteReads() {
        QFETCH(bool, dark);
        QFETCH(bool, penalty);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        LoanHeaderPage withNote(penalty, width);
        LoanHeaderPage withoutNote(penalty, width);
        QVERIFY(!withNote.card->hero()->noteLabel()->text().isEmpty());
        withoutNote.card->hero()->setNoteColor(Qt::transparent);
        QCoreApplication::processEvents();
        QCOMPARE(withoutNote.card->size(), withNote.card->size());
        QVERIFY(!FocusRing::isShownOn(withNote.card->heroStop()));
        QVERIFY(!FocusRing::isShownOn(withoutNote.card->heroStop()));
        const QImage with = withNote.card->grab().toImage();
        const QImage without = withoutNote.card->grab().toImage();
        QCOMPARE(textFault(with, without, boxIn(withNote.card->hero()->noteLabel(), withNote.card),
                           QStringLiteral("note")),
                 QString());
    }

    // The dashboard's "Group net worth …" note, the chips' texts and their icons read on the brand
    // gradient, each part of them against the gradient under it.
    void theDashboardNoteAndChipsRead_data() { addThemeRows(); }
    void theDashboardNoteAndChipsRead() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        std::unique_ptr<HomeHeader> marked(dashboardHeader(true));
        std::unique_ptr<HomeHeader> bare(dashboardHeader(false));
        bare->figure()->setNoteColor(Qt::transparent);
        inklessChips(bare->chips());
        const QSize size(width, marked->sizeHint().height());
        const QImage with = grabAt(marked.get(), size);
        const QImage without = grabAt(bare.get(), size);
        QStringList faults;
        const QString note = textFault(with, without, boxIn(marked->figure()->noteLabel(), marked.get()),
                                       QStringLiteral("note"));
        if (!note.isEmpty())
            faults << note;
        for (HeroChip* chip : marked->chips())
            faults << chipFaults(with, without, chip, marked.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // Every other text on the brand headers reads, each part of it against the gradient under it:
    // the group's name and the greeting, who the member is, the loan's title and status, the
    // figures and the repaid line.
    void theHeaderTextsRead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (auto it = headerTexts().cbegin(); it != headerTexts().cend(); ++it) {
            for (const int width : {420, 1280}) {
                for (const bool dark : {false, true})
                    QTest::addRow("%s, %s, %d", qPrintable(it.key()), dark ? "dark" : "light", width)
                        << it.key() << dark << width;
            }
        }
    }
    void theHeaderTextsRead() {
        QFETCH(QString, text);
        QFETCH(bool, dark);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        const HeaderText& what = headerTexts()[text];
        std::unique_ptr<QWidget> marked(what.make());
        std::unique_ptr<QWidget> bare(what.make());
        QWidget* shown = what.find(marked.get());
        QVERIFY(shown);
        QVERIFY(what.find(bare.get()));
        inklessText(what.find(bare.get()));
        // The same focus in both pictures compared, the row's or none of the header's, each grabbed
        // while its window is active.
        const QSize size(width, marked->sizeHint().height());
        const auto picture = [&](QWidget* header) {
            header->resize(size);
            header->show();
            header->activateWindow();
            if (!QTest::qWaitForWindowActive(header, test::waitLimitMs()))
                return QImage();
            QWidget* focus = what.focus ? what.focus(header) : header->findChild<QPushButton*>();
            if (focus)
                focus->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            // A row's focus shows its ring and layer.
            if (focus &&
                (QApplication::focusWidget() != focus || (what.focus && !FocusRing::isShownOn(focus))))
                return QImage();
            return header->grab().toImage();
        };
        const QImage with = picture(marked.get());
        const QImage without = picture(bare.get());
        QVERIFY(!with.isNull());
        QVERIFY(!without.isNull());
        QCOMPARE(textFault(with, without, boxIn(shown, marked.get()), text), QString());
    }

    // The member record's chips show their texts and icons on the brand gradient.
    void theMemberChipsRead_data() { addThemeRows(); }
    void theMemberChipsRead() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        std::unique_ptr<GradientHeader> marked(memberChips(true));
        std::unique_ptr<GradientHeader> bare(memberChips(false));
        inklessChips(bare->findChildren<HeroChip*>());
        const QSize size(width, marked->sizeHint().height());
        const QImage with = grabAt(marked.get(), size);
        const QImage without = grabAt(bare.get(), size);
        const QList<HeroChip*> chips = marked->findChildren<HeroChip*>();
        QCOMPARE(chips.size(), 3);
        QStringList faults;
        for (HeroChip* chip : chips)
            faults << chipFaults(with, without, chip, marked.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The focus ring on the loan's figure runs round it and stands out by 3:1 from the gradient
    // in both themes, and keeps clear of the figure's text.
    void theRingOnTheHeroReadsOutsideItsText_data() { theLoanNoteReads_data(); }
    void theRingOnTheHeroReadsOutsideItsText() {
        QFETCH(bool, dark);
        QFETCH(bool, penalty);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        LoanHeaderPage w(penalty, width);
        w.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.page, test::waitLimitMs()));
        ReadingStop* stop = w.card->heroStop();
        w.other->setFocus(Qt::TabFocusReason);
        const QImage plain = stop->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        stop->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), stop);
        const QImage focused = stop->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(test::ringFault(focused, plain, 3.0), QString());
        const QRect clear = stop->rect().adjusted(FocusRing::kDepth, FocusRing::kDepth, -FocusRing::kDepth,
                                                  -FocusRing::kDepth);
        HeroFigure* hero = w.card->hero();
        for (QWidget* text : QList<QWidget*>{hero->labelLabel(), hero->valueLabel(), hero->noteLabel()})
            QVERIFY2(clear.contains(boxIn(text, stop)), qPrintable(text->accessibleName()));
        // The room round the figure moves none of the header's lines out of line.
        QCOMPARE(boxIn(hero, w.card).left(), boxIn(w.card->titleLabel(), w.card).left());
        QCOMPARE(boxIn(hero, w.card).left(), boxIn(w.card->repaidLabel(), w.card).left());
    }
};

QTEST_MAIN(TestBrandHeaderContrast)
#include "TestBrandHeaderContrast.moc"

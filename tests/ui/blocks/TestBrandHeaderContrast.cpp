// What is drawn on the brand headers can be read: measured from the grabbed pixels of the real
// headers, in light and dark, not from colour values. A text or icon is compared with the same
// header drawn without it, so the gradient under each pixel is the one it is measured against.

#include "support/main/TestMain.h"

#include "support/WaitLimit.h"
#include "support/ui/FocusChecks.h"
#include "support/ui/ViewTestSupport.h"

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
#include "ui/theme/AppColors.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace vorimo;

namespace {

// White is the lightest ink there is: on the brand gradient's amber end it stands out by about
// 2.2:1 and on its brown end by far more; the gold it replaced stood out by 1.03 to 1.26:1. On the
// navy penalty gradient the gold note stands out by 3:1 or more.
constexpr qreal kOnBrand = 2.0;
constexpr qreal kOnNavy = 3.0;

// The most a drawn thing stands out: the highest contrast of a pixel that differs between the
// picture with it and the picture without it, within `box`.
qreal inkContrast(const QImage& with, const QImage& without, const QRect& box) {
    const QImage a = with.convertToFormat(QImage::Format_ARGB32);
    const QImage b = without.convertToFormat(QImage::Format_ARGB32);
    qreal best = 1;
    const QRect inside = box.intersected(a.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                best = std::max(best, test::contrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)));
        }
    }
    return best;
}

QRect boxIn(const QWidget* widget, const QWidget* top) {
    return {widget->mapTo(top, QPoint(0, 0)), widget->size()};
}

Loan headerLoan(bool penalty) {
    Loan loan;
    loan.code = QStringLiteral("L004");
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

HomeHeader* dashboardHeader(bool withMarks) {
    const HomeHeader::Figure figure{QStringLiteral("Total savings"), QStringLiteral("KES 1,284,500"),
                                    withMarks ? QStringLiteral("Group net worth KES 1,510,200") : QString()};
    const QList<HomeHeader::Chip> chips{
        {withMarks ? Icon::named("savings") : Icon(), QStringLiteral("Loans out"), QStringLiteral("KES 412K"),
         [] {}},
        {withMarks ? Icon::named("groups") : Icon(), QStringLiteral("Members"), QStringLiteral("24"), [] {}}};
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
        withoutNote.card->hero()->noteLabel()->setText(QString());
        QCoreApplication::processEvents();
        QCOMPARE(withoutNote.card->size(), withNote.card->size());
        QVERIFY(!FocusRing::isShownOn(withNote.card->heroStop()));
        QVERIFY(!FocusRing::isShownOn(withoutNote.card->heroStop()));
        const QImage with = withNote.card->grab().toImage();
        const QImage without = withoutNote.card->grab().toImage();
        const qreal contrast =
            inkContrast(with, without, boxIn(withNote.card->hero()->noteLabel(), withNote.card));
        QVERIFY2(contrast >= (penalty ? kOnNavy : kOnBrand), qPrintable(QString::number(contrast)));
    }

    // The dashboard's "Group net worth …" note and the chips' icons read on the brand gradient.
    void theDashboardNoteAndChipIconsRead_data() { addThemeRows(); }
    void theDashboardNoteAndChipIconsRead() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        std::unique_ptr<HomeHeader> marked(dashboardHeader(true));
        std::unique_ptr<HomeHeader> bare(dashboardHeader(false));
        const QSize size(width, marked->sizeHint().height());
        const QImage with = grabAt(marked.get(), size);
        const QImage without = grabAt(bare.get(), size);
        const qreal note = inkContrast(with, without, boxIn(marked->figure()->noteLabel(), marked.get()));
        QVERIFY2(note >= kOnBrand, qPrintable(QStringLiteral("note %1").arg(note)));
        for (HeroChip* chip : marked->chips()) {
            const qreal icon = inkContrast(with, without, boxIn(chip, marked.get()));
            QVERIFY2(icon >= kOnBrand,
                     qPrintable(QStringLiteral("%1 icon %2").arg(chip->accessibleName()).arg(icon)));
        }
    }

    // The member record's chips show their icons on the brand gradient.
    void theMemberChipIconsRead_data() { addThemeRows(); }
    void theMemberChipIconsRead() {
        QFETCH(bool, dark);
        QFETCH(int, width);
        test::prepareViews(dark ? Brightness::Dark : Brightness::Light);
        std::unique_ptr<GradientHeader> marked(memberChips(true));
        std::unique_ptr<GradientHeader> bare(memberChips(false));
        const QSize size(width, marked->sizeHint().height());
        const QImage with = grabAt(marked.get(), size);
        const QImage without = grabAt(bare.get(), size);
        const QList<HeroChip*> chips = marked->findChildren<HeroChip*>();
        QCOMPARE(chips.size(), 3);
        for (HeroChip* chip : chips) {
            const qreal icon = inkContrast(with, without, boxIn(chip, marked.get()));
            QVERIFY2(icon >= kOnBrand,
                     qPrintable(QStringLiteral("%1 icon %2").arg(chip->accessibleName()).arg(icon)));
        }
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

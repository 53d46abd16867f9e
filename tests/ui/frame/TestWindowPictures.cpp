// In a real X window (Xvfb, platform xcb; registered to run under scripts/with-xvfb.sh), each kind
// of overlay and a pushed page, once its entrance has ended, shows on the X server what the
// widgets draw: the server's picture of the window (read by ImageMagick's import, as any X client
// would) agrees with the widget's own grab() of the same area. Offscreen tests cannot see a part
// left undrawn in the window (a graphics effect that kept a day grid or a page from reaching it):
// grab() paints afresh, the window shows what reached it.

#include "support/WaitLimit.h"
#include "support/ui/GroupWorld.h"
#include "support/ui/ViewTestSupport.h"

#include "session/reporting/DetachedTask.h"
#include "ui/frame/Overlay.h"
#include "ui/frame/OverlayPanel.h"
#include "ui/kit/SelectField.h"
#include "ui/members/MemberDetailScreen.h"
#include "ui/platform/DatePickerDialog.h"
#include "ui/platform/PickersProvider.h"
#include "ui/platform/TimePickerDialog.h"
#include "ui/sheets/ConfirmDialog.h"
#include "ui/sheets/ContributionSheet.h"
#include "ui/sheets/RecordActions.h"
#include "ui/theme/Motion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QtTest>

using namespace vorimo;
using namespace vorimo::test;

namespace {

// A channel may differ this much (rounding), and this share of the pixels may differ at all (a
// caret that blinked between the two pictures).
constexpr int kChannelSlack = 40;
constexpr double kPixelShare = 0.002;

// The X server's picture of the window `window` is.
QImage serverPicture(const QWidget* window) {
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"),
                                            QString::number(window->winId()), QStringLiteral("png:-")});
    if (!import.waitForFinished(waitLimitMs()) || import.exitStatus() != QProcess::NormalExit ||
        import.exitCode() != 0) {
        qWarning("import failed: %s", import.readAllStandardError().constData());
        return {};
    }
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

struct Difference {
    qsizetype pixels = 0;
    QRect box;
};

Difference differenceOf(const QImage& a, const QImage& b) {
    Difference out;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d =
                std::max({std::abs(qRed(ra[x]) - qRed(rb[x])), std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                          std::abs(qBlue(ra[x]) - qBlue(rb[x]))});
            if (d > kChannelSlack) {
                ++out.pixels;
                out.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return out;
}

// Whether the server's picture of `window` agrees with its own, asked again until it does or
// the bound passes (the last frames may still be on their way). On disagreement both pictures
// are saved as window-<name>-server.png and window-<name>-own.png, and `why` says where.
bool agrees(QWidget* window, const QString& name, QString* why) {
    QImage own;
    QImage server;
    Difference last;
    const bool agreed = GroupWorld::waitFor([&] {
        own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        server = serverPicture(window);
        if (server.isNull() || server.size() != own.size()) {
            last = Difference{own.width() * own.height(), own.rect()};
            return false;
        }
        last = differenceOf(own, server);
        return last.pixels <= qsizetype(kPixelShare * own.width() * own.height());
    });
    if (!agreed) {
        own.save(screenshotPath(QStringLiteral("window-%1-own").arg(name)));
        server.save(screenshotPath(QStringLiteral("window-%1-server").arg(name)));
        *why = QStringLiteral("%1: %2 of %3 pixels differ within (%4,%5 %6x%7); server picture %8x%9")
                   .arg(name)
                   .arg(last.pixels)
                   .arg(own.width() * own.height())
                   .arg(last.box.x())
                   .arg(last.box.y())
                   .arg(last.box.width())
                   .arg(last.box.height())
                   .arg(server.width())
                   .arg(server.height());
    }
    return agreed;
}

// Every entrance has ended: no animation runs and the top overlay, when one is wanted, is open.
bool settled(GroupWorld& w, bool overlay) {
    return GroupWorld::waitFor([&] {
        if (overlay && (!w.h().topOverlay() || !w.h().topOverlay()->isOpen()))
            return false;
        return Motion::runningCount() == 0;
    });
}

template <class C> C* topContent(GroupWorld& w) {
    C* found = nullptr;
    GroupWorld::waitFor([&] {
        Overlay* top = w.h().topOverlay();
        found = top ? qobject_cast<C*>(top->content()) : nullptr;
        return found != nullptr;
    });
    return found;
}

ContributionSheet* openContributionSheet(GroupWorld& w) {
    startDetached(showRecordContributionSheet(w.router().view(), w.container()));
    ContributionSheet* sheet = topContent<ContributionSheet>(w);
    return sheet && settled(w, true) ? sheet : nullptr;
}

} // namespace

class TestWindowPictures final : public QObject {
    Q_OBJECT

    // One world for every kind: a real window is shown once.
    std::unique_ptr<GroupWorld> m_world;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QFAIL("runs in a real X window only: scripts/with-xvfb.sh sets one up");
        m_world =
            std::make_unique<GroupWorld>(GroupWorldOptions{Brightness::Light, QSize(420, 860), false, true});
        QVERIFY(m_world->signInLocal(QStringLiteral("treasurer")));
        m_world->start(QStringLiteral("/money"));
        // As the user sees it: every entrance plays, in real time.
        Motion::setEnabled(true);
    }
    void cleanupTestCase() { m_world.reset(); }

    // Back to the money screen, with nothing open.
    void init() {
        GroupWorld& w = *m_world;
        w.h().modals().dismissAll();
        w.router().go(QStringLiteral("/money"));
        QVERIFY(
            GroupWorld::waitFor([&] { return w.h().overlays().isEmpty() && Motion::runningCount() == 0; }));
    }

    void pictures_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"sheet", "dialog", "date picker", "time picker", "drop-down list", "pushed page"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void pictures() {
        QFETCH(QString, kind);
        GroupWorld& w = *m_world;
        QWidget* window = &w.h().frame();
        const QString name = QString(kind).replace(QLatin1Char(' '), QLatin1Char('-'));
        QComboBox* popupOf = nullptr;
        if (kind == QLatin1String("sheet")) {
            QVERIFY(openContributionSheet(w));
        } else if (kind == QLatin1String("dialog")) {
            auto ask = [](QWidget* context) -> QCoro::Task<void> {
                QCoro::Task<bool> asking =
                    confirm(context, QStringLiteral("Delete the record?"),
                            QStringLiteral("It goes for everyone."), QStringLiteral("Delete"));
                co_await std::move(asking);
            };
            startDetached(ask(w.router().view()));
            QVERIFY(topContent<ConfirmDialog>(w));
            QVERIFY(settled(w, true));
        } else if (kind == QLatin1String("date picker")) {
            // As reported: from "Paid on" in Record savings.
            QVERIFY(openContributionSheet(w));
            QVERIFY(w.h().tap(QStringLiteral("Paid on")));
            QVERIFY(topContent<DatePickerDialog>(w));
            QVERIFY(settled(w, true));
        } else if (kind == QLatin1String("time picker")) {
            auto ask = [](QWidget* context, std::shared_ptr<Pickers> pickers) -> QCoro::Task<void> {
                QCoro::Task<std::optional<QTime>> asking = pickers->pickTime(context, QTime(14, 0));
                co_await std::move(asking);
            };
            startDetached(ask(w.router().view(), w.container().read(pickersProvider)));
            QVERIFY(topContent<TimePickerDialog>(w));
            QVERIFY(settled(w, true));
        } else if (kind == QLatin1String("drop-down list")) {
            ContributionSheet* sheet = openContributionSheet(w);
            QVERIFY(sheet);
            popupOf = sheet->memberField()->comboBox();
            QVERIFY(GroupWorld::waitFor([popupOf] { return popupOf->count() > 0; }));
            popupOf->showPopup();
            window = popupOf->view()->window();
            QVERIFY(window != &w.h().frame());
            QVERIFY(QTest::qWaitForWindowExposed(window, vorimo::test::waitLimitMs()));
            QVERIFY(settled(w, true));
        } else if (kind == QLatin1String("pushed page")) {
            const qint64 id =
                w.group
                    ->find(QStringLiteral("members"), QStringLiteral("memberNumber"), QStringLiteral("M001"))
                    .value(QStringLiteral("id"))
                    .toLongLong();
            w.router().push(QStringLiteral("/member/%1").arg(id));
            QVERIFY(GroupWorld::waitFor([&] { return w.page<MemberDetailScreen>() != nullptr; }));
            QVERIFY(settled(w, false));
        }
        QString why;
        const bool agreed = agrees(window, name, &why);
        if (popupOf)
            popupOf->hidePopup();
        QVERIFY2(agreed, qPrintable(why));
    }
};

QTEST_MAIN(TestWindowPictures)
#include "TestWindowPictures.moc"

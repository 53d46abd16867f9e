// The cold start's floor: a plain Qt Widgets window of the program's size that paints one label,
// and logs the program's own first-frame line when that label first paints, so that
// bench/cold-start.sh times both the same way. Links Qt Widgets and nothing of the program.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QPaintEvent>

#include <ctime>

namespace {

Q_LOGGING_CATEGORY(lcFloorStartup, "vorimo.startup", QtInfoMsg)

QElapsedTimer& sinceMain() {
    static QElapsedTimer timer;
    return timer;
}

class FirstFrameLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        const auto cpuMs = static_cast<long long>(std::clock() * 1000.0 / CLOCKS_PER_SEC);
        qCInfo(lcFloorStartup, "first sign-in frame after %lld ms (processor %lld ms)",
               static_cast<long long>(sinceMain().elapsed()), cpuMs);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv) {
    sinceMain().start();
    QApplication app(argc, argv);
    FirstFrameLabel window(QStringLiteral("Sign in"));
    window.setAlignment(Qt::AlignCenter);
    window.resize(1100, 760);
    window.show();
    return app.exec();
}

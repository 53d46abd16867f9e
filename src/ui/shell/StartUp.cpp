#include "ui/shell/StartUp.h"

#include "data/groups/LocalChamas.h"
#include "session/auth/AuthController.h"
#include "session/reporting/ErrorReporter.h"
#include "session/settings/PreferencesProvider.h"
#include "session/settings/QSettingsPreferenceStore.h"
#include "ui/frame/AppFrame.h"
#include "ui/platform/QuitOnTerminate.h"
#include "ui/platform/StartupTrace.h"
#include "ui/shell/RootView.h"
#include "ui/shell/VorimoApplication.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Fonts.h"

#include <QLocale>
#include <QThread>
#include <QThreadPool>

namespace vorimo {
namespace {

// The first frame fills the whole window with the brand gradient, which Qt's raster engine splits
// over the global thread pool. Its threads start now, from a task of the pool itself, while the
// rest of start-up runs on this thread, instead of inside that first fill (where starting them
// cost 10 to 30 ms of the cold start).
void startPaintThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->start([pool] {
        for (int i = 1; i < QThread::idealThreadCount(); ++i)
            pool->start([] {});
    });
}

} // namespace

StartedVorimo::~StartedVorimo() {
    root.reset();
    window.reset();
    container.reset();
}

StartedVorimo startVorimo(const QString& preferencesPath, QStringList* steps) {
    const auto step = [steps](const char* name) {
        StartupTrace::step(name);
        if (steps)
            *steps << QString::fromLatin1(name);
    };
    // Dates and numbers are formatted in English of the United States, whatever the system says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    step("locale");
    auto preferences = std::make_shared<QSettingsPreferenceStore>(preferencesPath);
    step("preferences");
    ErrorReporter::install();
    step("error reporter");

    StartedVorimo started;
    started.container = std::make_unique<ProviderContainer>(std::vector<Override>{
        preferencesProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(preferences))});
    step("container");

    Fonts::load();
    StartupTrace::step("fonts");
    started.window = std::make_unique<AppFrame>();
    AppFrame& window = *started.window;
    window.setWindowTitle(QStringLiteral("Vorimo: Group Savings"));
    window.setObjectName(QStringLiteral("vorimoWindow"));
    window.resize(1100, 760);
    window.setMinimumSize(360, 560);
    StartupTrace::step("frame");
    started.root = std::make_unique<RootView>(*started.container, &window);
    step("window");
    return started;
}

int runVorimo(int argc, char** argv) {
    StartupTrace::begin();
    AppTheme::prepareApplication();
    VorimoApplication app(argc, argv);
    startPaintThreads();
    StartupTrace::step("application");
    QCoreApplication::setOrganizationName(QStringLiteral("Vorimo"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorimo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorimo: Group Savings"));
    quitOnTerminate();

    int status = 0;
    {
        StartedVorimo started = startVorimo(QSettingsPreferenceStore::defaultFilePath());
        // The stored session's read ends the restoring state, whichever way it went.
        const Subscription restored =
            started.container->listen(authControllerProvider, [](const AuthState&, const AuthState&) {
                StartupTrace::step("session read");
            });
        started.window->show();
        StartupTrace::step("shown");
        status = app.exec();
    }
    // The stores the run opened close while Qt SQL's connection table still exists.
    LocalChamas::forgetOpenStores();
    return status;
}

} // namespace vorimo

#include "ui/shell/StartUp.h"

#include "data/groups/LocalChamas.h"
#include "session/reporting/ErrorReporter.h"
#include "session/settings/PreferencesProvider.h"
#include "session/settings/QSettingsPreferenceStore.h"
#include "session/state/ProviderContainer.h"
#include "ui/platform/QuitOnTerminate.h"
#include "ui/platform/StartupTrace.h"
#include "ui/shell/RootView.h"
#include "ui/shell/VorimoApplication.h"
#include "ui/theme/AppTheme.h"
#include "ui/theme/Fonts.h"

#include <QLocale>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vorimo {

int runVorimo(int argc, char** argv) {
    StartupTrace::begin();
    AppTheme::prepareApplication();
    VorimoApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vorimo"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorimo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorimo: Group Savings"));
    quitOnTerminate();

    // Dates and numbers are formatted in English of the United States, whatever the system says.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto preferences =
        std::make_shared<QSettingsPreferenceStore>(QSettingsPreferenceStore::defaultFilePath());
    ErrorReporter::install();
    Fonts::load();

    int status = 0;
    {
        ProviderContainer container({preferencesProvider.overrideWithValue(preferences)});
        QWidget window;
        window.setWindowTitle(QStringLiteral("Vorimo: Group Savings"));
        window.setObjectName(QStringLiteral("vorimoWindow"));
        window.resize(1100, 760);
        window.setMinimumSize(360, 560);
        auto* pageArea = new QWidget(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pageArea);
        RootView root(container, &window, pageArea);
        window.show();
        status = app.exec();
    }
    // The stores the run opened close while Qt SQL's connection table still exists.
    LocalChamas::forgetOpenStores();
    return status;
}

} // namespace vorimo

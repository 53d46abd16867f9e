/*
 * Shows the platform settings as switches and saves a switch's key when it is pressed. build binds
 * each switch to the value it was loaded with; a press goes to changed, which puts the switch back
 * and starts save, and save invalidates consoleSettingsProvider so that a new load brings the new
 * value. m_saving holds the keys whose save is running and joins the two: changed reads it, save
 * adds and removes.
 */
#include "ui/console/ConsoleSettingsTab.h"

#include "data/errors/ApiException.h"
#include "data/util/JsonRead.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountApi.h"
#include "session/server/AccountProviders.h"
#include "ui/blocks/AsyncView.h"
#include "ui/console/ConsoleProviders.h"
#include "ui/console/ConsoleTab.h"
#include "ui/frame/ShowToast.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/ScrollColumn.h"
#include "ui/views/AppCard.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace vorimo {
namespace {

struct SettingRow {
    const char* key;
    const char* title;
    const char* subtitle;
};

// The key does three jobs: it reads the flag from the settings, names the switch for switchOf and
// is the key sent by save.
constexpr SettingRow kRows[] = {
    {ConsoleSettingsTab::kAllowSignup, "Groups can register themselves",
     "Shows \"Register your group\" on the sign-in screens."},
    {ConsoleSettingsTab::kEmailCodes, "Email codes",
     "New accounts confirm their email; \"Forgot password\" works. Needs the API mail settings."},
};

} // namespace

ConsoleSettingsTab::ConsoleSettingsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container) {
    setObjectName(QStringLiteral("consoleSettings"));
    m_body = ConsoleTab::fill<Json>(this, container, consoleSettingsProvider,
                                    [this](const Json& settings) { return build(settings); });
    // No pull-to-refresh here: only "Try again" loads again.
    m_body->setOnRefresh([this]() -> QCoro::Task<void> {
        // A pull and "Try again" both end up here, so the error state tells them apart; a pull
        // over loaded settings does nothing.
        if (m_body->showing() == AsyncViewBase::Showing::Error)
            m_container.invalidate(consoleSettingsProvider);
        co_return;
    });
}

Switch* ConsoleSettingsTab::switchOf(const QString& key) const {
    for (Switch* s : m_body->findChildren<Switch*>())
        if (s->objectName() == key)
            return s;
    return nullptr;
}

QWidget* ConsoleSettingsTab::build(const Json& settings) {
    const JsonRead read(settings);
    ScrollColumn* scroll = ConsoleTab::column(8);
    QWidget* content = scroll->widget();
    QVBoxLayout* column = scroll->column();
    for (const SettingRow& row : kRows) {
        const QString key = QString::fromLatin1(row.key);
        const bool loaded = read.flag(row.key);
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto* title = new TextLabel(QString::fromUtf8(row.title), TextStyle::TitleMedium, body);
        title->setWordWrap(true);
        texts->addWidget(title);
        auto* subtitle = new TextLabel(QString::fromUtf8(row.subtitle), TextStyle::BodyMedium, body);
        subtitle->setColorOf(TextLabel::onSurfaceVariant());
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        auto* control = new Switch(body);
        control->setObjectName(key);
        control->setAccessibleName(QString::fromUtf8(row.title));
        control->setChecked(loaded);
        connect(control, &Switch::toggled, this,
                [this, key, loaded, control](bool wanted) { changed(key, loaded, wanted, control); });
        line->addWidget(control, 0, Qt::AlignVCenter);
        column->addWidget(new AppCard(body, QMargins(18, 14, 12, 14), {}, std::nullopt, content));
    }
    column->addStretch(1);
    return scroll;
}

void ConsoleSettingsTab::changed(const QString& key, bool loaded, bool wanted, Switch* control) {
    // Setting the switch back below may call this again with the loaded value, and that call ends
    // here. With false loaded, a press asks for true and goes on; the echo of false does not.
    if (wanted == loaded)
        return;
    // Back to what was loaded: the reload after the save shows what the server kept.
    control->setChecked(loaded);
    // Checked after the switch is set back, so a press during a save is undone as well as ignored.
    if (m_saving.contains(key))
        return;
    startDetached(save(key, wanted));
}

QCoro::Task<> ConsoleSettingsTab::save(QString key, bool value) {
    // QCoro tasks start at once, so the key is marked before changed returns.
    m_saving.insert(key);
    QPointer<ConsoleSettingsTab> self(this);
    // After the wait the tab may be gone, so the container is reached through this local, and the
    // tab's members only behind a check of self.
    ProviderContainer& container = m_container;
    const std::shared_ptr<AccountApi> api = container.read(accountApiProvider);
    Json values = Json::object();
    values[key.toStdString()] = value;
    // Errors other than ApiException are kept until the key is out of m_saving and then rethrown;
    // leaving earlier would make the switch ignore presses as long as the tab lives.
    std::exception_ptr other;
    try {
        if (!api)
            throw std::runtime_error("no account interface for this session");
        QCoro::Task<Json> call = api->savePlatformSettings(values);
        const Json answer = co_await std::move(call);
        AccountApi::ensureAccepted(answer);
        container.invalidate(consoleSettingsProvider);
        if (self)
            showToast(this, QStringLiteral("Platform settings saved."));
    } catch (const ApiException& e) {
        if (self)
            showToast(this, e.message(), true);
    } catch (...) {
        other = std::current_exception();
    }
    if (self)
        m_saving.remove(key);
    if (other)
        std::rethrow_exception(other);
}

} // namespace vorimo

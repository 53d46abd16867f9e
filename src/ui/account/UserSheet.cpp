/*
 * Builds the form for adding or editing a login, sends what was entered to the account interface
 * and reports whether it was saved. showUserSheet() creates a shared flag, hands it to the sheet
 * and reads it once the overlay has closed, so the answer does not depend on the sheet still
 * existing. save() checks the input, locks the controls and starts runSave() as a detached
 * coroutine working on copies. Only an accepted answer sets the flag and closes the sheet; a
 * refusal unlocks it and shows the message.
 */
#include "ui/account/UserSheet.h"

#include "data/errors/ApiException.h"
#include "session/reporting/DetachedTask.h"
#include "session/server/AccountApi.h"
#include "session/server/AccountProviders.h"
#include "session/server/GroupUsersProvider.h"
#include "ui/kit/Chip.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FocusLanding.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/layout/FlowLayout.h"
#include "ui/sheets/RecordActions.h"
#include "ui/sheets/SaveButton.h"
#include "ui/sheets/SheetFrame.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vorimo {
namespace {

// Blank text becomes JSON null instead of an empty string: "  Ann " gives "Ann", "   " gives null.
Json textOrNull(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(trimmed.toStdString());
}

// The same blank rule as textOrNull(), for createUser(), which takes optionals where an edit sends
// JSON.
std::optional<QString> userFieldOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// A switch with its label (and an optional line under it) at the left.
QWidget* switchRow(Switch* toggle, const QString& label, const QString& subtitle = {}) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(label, TextStyle::BodyLarge, row));
    if (!subtitle.isEmpty()) {
        auto* sub = new TextLabel(subtitle, TextStyle::BodySmall, row);
        sub->setColorOf(TextLabel::onSurfaceVariant());
        texts->addWidget(sub);
    }
    // The stretch of 1 gives the texts all spare width, which pushes the switch to the right edge.
    layout->addLayout(texts, 1);
    // The visible label is a separate widget, so the switch needs the name itself to be announced
    // with it.
    toggle->setAccessibleName(label);
    layout->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

UserSheet::UserSheet(ProviderContainer& container, QList<GroupRole> roles, std::optional<GroupUser> user,
                     std::shared_ptr<bool> saved, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_user(std::move(user))
    , m_saved(std::move(saved)) {
    // isNew() reads m_user, filled by the initializer list. The `user` parameter has been moved
    // from by now, so the body must use m_user.
    const bool fresh = isNew();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new SheetFrame(fresh ? QStringLiteral("Add a user") : QStringLiteral("Edit user"), std::nullopt,
                             Icon::named(fresh ? "person_add" : "manage_accounts"), std::nullopt, this);
    layout->addWidget(m_frame);

    // A refusal is heard as it shows.
    m_error = new ErrorLine;
    m_frame->addChild(m_error);

    m_email = new TextField(QStringLiteral("Email / user name"));
    m_email->setAccessibleName(QStringLiteral("Email / user name"));
    m_email->editor()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                           Qt::ImhNoPredictiveText);
    m_name = new TextField(QStringLiteral("Name"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_phone = new TextField(QStringLiteral("Phone (optional)"));
    m_phone->setAccessibleName(QStringLiteral("Phone (optional)"));
    m_phone->editor()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    const QString passwordLabel =
        fresh ? QStringLiteral("Password") : QStringLiteral("New password (optional)");
    m_password = new TextField(passwordLabel);
    m_password->setAccessibleName(passwordLabel);
    m_password->setPassword(true);
    // Counts the trimmed text because save() sends it trimmed: " ab " counts as 2 and fails. An
    // edit passes, as its login cannot be changed here.
    m_email->setCheck([this](const QString& text) {
        return isNew() && text.trimmed().size() < 3 ? QStringLiteral("Enter the email they will sign in with")
                                                    : QString();
    });
    // Counts the text untrimmed because the password is sent exactly as typed: "abcde" fails with
    // 5, "abcde " passes with 6.
    m_password->setCheck([this](const QString& text) {
        return isNew() && text.size() < 6 ? QStringLiteral("At least 6 characters") : QString();
    });
    // m_roles has to be filled before the chips are built below, since each chip takes its first
    // state from it.
    if (m_user) {
        m_email->setText(m_user->userName);
        m_name->setText(m_user->name.value_or(QString()));
        m_phone->setText(m_user->phone.value_or(QString()));
        m_roles = m_user->roles;
    } else {
        // Starting with one role lets a new login pass the empty-roles test in save() without
        // touching the chips.
        m_roles = {QStringLiteral("Member")};
    }
    m_email->setEnabled(fresh);
    for (TextField* field : {m_email, m_name, m_phone, m_password}) {
        if (field != m_email)
            m_frame->addGap(12);
        m_frame->addChild(field);
        connect(field, &TextField::submitted, this, &UserSheet::save);
    }

    m_frame->addGap(8);
    auto* rolesHeading = new TextLabel(QStringLiteral("Roles"), TextStyle::TitleSmall);
    m_frame->addChild(rolesHeading);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 6, 0, 6);
    for (const GroupRole& role : roles) {
        auto* chip = new Chip(role.name, chips);
        chip->setAccessibleName(role.name);
        chip->setSelected(m_roles.contains(role.name));
        const QString name = role.name;
        // The name is captured by value because `role` refers into a list that is gone when the
        // constructor returns. Newly chosen roles go to the end: from [Member], choosing Admin
        // gives [Member, Admin], and switching Member off and on again gives [Admin, Member].
        connect(chip, &Chip::toggled, this, [this, name](bool selected) {
            if (selected && !m_roles.contains(name))
                m_roles.append(name);
            else if (!selected)
                m_roles.removeAll(name);
        });
        flow->addWidget(chip);
        m_roleChips.append(chip);
    }
    m_frame->addChild(chips);

    m_changeOnFirst = new Switch;
    m_changeOnFirst->setChecked(m_user ? m_user->changeOnFirstLogon : true);
    m_frame->addChild(switchRow(m_changeOnFirst, QStringLiteral("Change password at first sign-in")));
    // m_active stays null for a new login, so its other uses test it first.
    if (!fresh) {
        m_active = new Switch;
        m_active->setChecked(m_user->isActive);
        m_frame->addChild(
            switchRow(m_active, QStringLiteral("Active"), QStringLiteral("Inactive users cannot sign in")));
    }

    m_save = new SaveButton(fresh ? QStringLiteral("Add user") : QStringLiteral("Save"));
    connect(m_save, &SaveButton::pressed, this, &UserSheet::save);
    m_frame->addChild(m_save);
}

QString UserSheet::errorText() const {
    // isHidden() asks about the line's own hidden flag, unlike isVisible(), which would also
    // depend on the sheet around it being on screen.
    return m_error->isHidden() ? QString() : m_error->label()->text();
}

Json UserSheet::editBody(const QString& name, const QString& phone, const QString& password,
                         const QStringList& roles, bool active, bool changeOnFirst) {
    Json body = Json::object();
    body["name"] = textOrNull(name);
    body["phone"] = textOrNull(phone);
    // An empty password leaves the key out altogether, rather than sending null as name and phone
    // do.
    if (!password.isEmpty())
        body["password"] = password.toStdString();
    // Starting from an array keeps an empty role list as [] in the body.
    Json list = Json::array();
    for (const QString& role : roles)
        list.push_back(role.toStdString());
    body["roles"] = list;
    body["isActive"] = active;
    body["changePasswordOnFirstLogon"] = changeOnFirst;
    return body;
}

bool UserSheet::check() {
    // Both checks run before they are combined; writing them inside the && would skip the password
    // whenever the email fails.
    const bool email = m_email->validate();
    const bool password = m_password->validate();
    return email && password;
}

void UserSheet::setError(const QString& error) {
    m_error->setMessage(error);
}

void UserSheet::setBusy(bool busy) {
    m_busy = busy;
    m_save->setBusy(busy);
    // Ending the busy state must not unlock the login of an existing user, so isNew() is tested
    // here too.
    m_email->setEnabled(isNew() && !busy);
    // The list type is spelled out because the pointers have different classes and a plain braced
    // list could not deduce one.
    for (QWidget* control : std::initializer_list<QWidget*>{m_name, m_phone, m_password, m_changeOnFirst})
        control->setEnabled(!busy);
    if (m_active)
        m_active->setEnabled(!busy);
    for (Chip* chip : m_roleChips)
        chip->setEnabled(!busy);
}

void UserSheet::save() {
    if (m_busy)
        return;
    if (!check()) {
        FocusLanding::focusFirstInvalid(this);
        return;
    }
    // The chips are not covered by check(), so a missing choice is reported in the error line.
    if (m_roles.isEmpty()) {
        setError(QStringLiteral("Pick at least one role."));
        return;
    }
    // Without an account interface nothing can be sent: say how to get one.
    if (!m_container.read(accountApiProvider)) {
        setError(kConnectToManageUsers);
        return;
    }
    setBusy(true);
    setError(QString());
    // All input is read now, so the coroutine never goes back to the fields. The email is trimmed
    // here, name and phone only when the request is built, and the password not at all.
    startDetached(runSave(QPointer<UserSheet>(this), &m_container, isNew(), m_user ? m_user->oid : QString(),
                          m_email->text().trimmed(), m_password->text(), m_roles, m_name->text(),
                          m_phone->text(), m_active ? m_active->isChecked() : true,
                          m_changeOnFirst->isChecked()));
}

// Static, with its parameters by value: they live in the coroutine's own frame and stay valid if
// the sheet is destroyed during the request.
QCoro::Task<void> UserSheet::runSave(QPointer<UserSheet> self, ProviderContainer* container, bool isNew,
                                     QString oid, QString email, QString password, QStringList roles,
                                     QString name, QString phone, bool active, bool changeOnFirst) {
    const QPointer<QWidget> shown(self.data());
    const std::shared_ptr<AccountApi> api = container->read(accountApiProvider);
    try {
        if (isNew) {
            QCoro::Task<Json> creating = api->createUser(email, password, roles, userFieldOrNone(name),
                                                         userFieldOrNone(phone), changeOnFirst);
            const Json answer = co_await std::move(creating);
            // No result is looked at, so a refusal has to arrive as an exception to reach the
            // handlers below.
            AccountApi::ensureAccepted(answer);
        } else {
            QCoro::Task<Json> updating =
                api->updateUser(oid, editBody(name, phone, password, roles, active, changeOnFirst));
            const Json answer = co_await std::move(updating);
            AccountApi::ensureAccepted(answer);
        }
    } catch (const ApiException& error) {
        // The sheet may have closed during the request, so it is touched only while still shown.
        // The flag stays false.
        if (isStillShown(shown)) {
            self->setBusy(false);
            self->setError(error.message());
        }
        co_return;
    } catch (...) {
        // Any other failure unlocks the form too, then goes on to whoever runs the detached task.
        if (isStillShown(shown))
            self->setBusy(false);
        throw;
    }
    if (!isStillShown(shown))
        co_return;
    self->setBusy(false);
    *self->m_saved = true;
    // Closing comes after the flag is set, because showUserSheet() reads it as soon as the overlay
    // has closed.
    closeOwnOverlay(self);
}

QCoro::Task<bool> showUserSheet(QWidget* context, ProviderContainer& container, QList<GroupRole> roles,
                                std::optional<GroupUser> user) {
    // Shared between this coroutine and the sheet, so it can still be read after the sheet is
    // gone. It remains false when the sheet is dismissed without a save.
    auto saved = std::make_shared<bool>(false);
    auto* sheet = new UserSheet(container, std::move(roles), std::move(user), saved);
    QCoro::Task<void> showing = openSheet(context, sheet);
    co_await std::move(showing);
    co_return *saved;
}

} // namespace vorimo

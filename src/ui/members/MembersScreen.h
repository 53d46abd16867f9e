#pragma once

#include "data/models/Member.h"
#include "session/state/ProviderContainer.h"
#include "ui/blocks/AsyncViewBase.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;
class QVBoxLayout;

namespace vorimo {

class IconButton;
class Router;
class TextField;
class ViewRef;

// The group's member list ("/members"): a search field that narrows the list by name, member
// number or phone, a one-line total, and one card per member that opens "/member/<id>".
//
// Typing restarts one 300 ms timer; only the text standing when it fires, trimmed, becomes the
// query. Each query is its own entry of membersProvider: the screen watches that one alone, so
// the previous entry is dropped and an earlier query loads afresh. The timer dies with the screen.
class MembersScreen final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSearchDelayMs = 300;

    MembersScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~MembersScreen() override;

    // The query in force: "" lists every member.
    QString query() const { return m_query; }
    TextField* searchField() const { return m_search; }
    // Shown when the screen was last rebuilt with text in the field.
    bool isClearShown() const;
    AsyncViewBase* listView() const { return m_list; }
    // The single-shot pause after the last keystroke; its timeout applies the query.
    QTimer* searchTimer() const { return m_debounce; }

    // "3 members · KES 12,000 saved · KES 4,500 on loan"; sums in list order from 0.
    static QString summaryText(const QList<Member>& members, const std::function<QString(double)>& money);
    // The empty list's message: none without a query, else the query quoted.
    static QString emptyMessage(const QString& query);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSearch(const QString& text);
    void applyQuery(const QString& text);
    void showList();
    QWidget* buildList(const QList<Member>& members);
    void updateClear();
    void placeClear();

    ProviderContainer& m_container;
    Router& m_router;
    ViewRef* m_ref = nullptr;
    TextField* m_search = nullptr;
    IconButton* m_clear = nullptr;
    QTimer* m_debounce = nullptr;
    QString m_pendingText;
    QString m_query;
    QVBoxLayout* m_body = nullptr;
    QPointer<AsyncViewBase> m_list;
};

} // namespace vorimo

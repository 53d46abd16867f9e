#pragma once

#include "ui/layout/FocusPlace.h"

#include <QPointer>

#include <memory>

class QWidget;

namespace vorimo {

// The one keeper of the keyboard user's place while content is replaced: taken before the old
// content is touched, given back when the new content stands.
//
//     FocusKeeper keep(oldContent, scope);
//     ... hide, delete, build ...
//     // going out of scope (or keep.giveBack()) puts the focus back
//
// When the focus is on `content` or inside it, the keeper records the place (FocusPlace) and
// parks the focus: the control loses it without any other control being given it, so hiding or
// deleting the old content moves it nowhere and no control on the way is told it has focus.
// Given back, the place is restored within `scope` (the same control, else its counterpart by
// key, else the nearest control of its keyed place, else the page's heading), unless the focus
// was moved meanwhile (by the user, or by a page that landed it somewhere): it is then left where
// it is. Focus outside `content` is never touched.
class FocusKeeper final {
public:
    FocusKeeper(const QWidget* content, QWidget* scope);
    // The same with a place taken earlier: before the new content was built, when building it
    // takes over widgets of the old one (cards kept across a reload), which moves the focus.
    FocusKeeper(const FocusPlace& place, const QWidget* content, QWidget* scope);
    ~FocusKeeper();

    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

    // The place of `opener`, to be given back when `overlay` (what took the focus from it)
    // goes: the focus is not parked, it is in the overlay; it counts as moved meanwhile once it
    // is neither inside the overlay nor nowhere.
    static std::unique_ptr<FocusKeeper> returningTo(const FocusPlace& opener, const QWidget* overlay);

    // Whether a place is held that has not been given back yet.
    bool isHolding() const { return !m_done && !m_place.isEmpty(); }
    const FocusPlace& place() const { return m_place; }

    // Gives the place back now, within `scope` when given, else the scope given at the start.
    // True when the focus was put somewhere; false when nothing was held, the focus moved
    // meanwhile, or nothing could take it. Once given back (or given up), the keeper does nothing.
    bool giveBack(QWidget* scope = nullptr);
    // Forgets the place: nothing is given back.
    void giveUp() { m_done = true; }
    // Whether the focus was moved since the place was taken (see above).
    bool focusMovedMeanwhile() const;

private:
    FocusKeeper() = default;
    void park(const QWidget* content);

    FocusPlace m_place;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_scope;
    bool m_done = false;
};

} // namespace vorimo

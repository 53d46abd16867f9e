/*
 * Hangs a one-shot event filter on a view so that its entrance starts at the first show. Whether
 * it plays is decided at that moment, not when the filter is installed, so a page may settle after
 * its views are built. The decision rests on one dynamic property, set true or false on a root and
 * looked up from the view towards its ancestors.
 */
#include "ui/blocks/Entrance.h"

#include "ui/theme/Motion.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace vorimo {
namespace {

constexpr const char* kSettled = "vorimoEntrancesSettled";

// Waits for the first show of its view, starts the entrance there and goes.
class EntranceOnShow final : public QObject {
public:
    EntranceOnShow(QWidget* view, int index)
        : QObject(view)
        , m_index(index) {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* view = static_cast<QWidget*>(watched);
            // Taken off at once: deleteLater() acts only later, and another show before then would
            // play the entrance again.
            view->removeEventFilter(this);
            if (!entrancesSettled(view))
                Motion::entrance(view, m_index);
            deleteLater();
        }
        return false;
    }

private:
    int m_index;
};

} // namespace

QWidget* entrance(QWidget* view, int index) {
    if (view)
        new EntranceOnShow(view, index);
    return view;
}

QWidget* rowEntrance(QWidget* view, int row, int firstPlace) {
    return row < kEnteringRows ? entrance(view, row + firstPlace) : view;
}

void settleEntrances(QWidget* root) {
    if (root)
        root->setProperty(kSettled, true);
}

void enterAfresh(QWidget* root) {
    if (root)
        root->setProperty(kSettled, false);
}

bool entrancesSettled(const QWidget* view) {
    // The nearest mark decides: a part that enters afresh below a settled page.
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        // A property never set reads as invalid, so a false mark ends the walk while a missing one
        // does not.
        const QVariant mark = w->property(kSettled);
        if (mark.isValid())
            return mark.toBool();
    }
    return false;
}

} // namespace vorimo

#pragma once

#include "data/models/MemberProfile.h"

#include <QStringList>

class QWidget;

namespace vorimo {

class Router;
class ViewRef;

// The five tab pages of a member's record: savings, loans, repayments, fines and turns. The
// records without actions (all but the loans) are one card of rows built as they come into view,
// one Tab stop read row by row, each row keyed so that a reload finds it again; the loans are
// cards that open the loan's detail, entering one after another. An empty tab says what is
// missing.
class MemberTabPages final {
public:
    MemberTabPages() = delete;

    static constexpr int kCount = 5;
    static QStringList labels();
    // The page of tab `index` (0..kCount-1). `ref` and `router` outlive the page: its rows are
    // built later.
    static QWidget* build(int index, const MemberProfile& profile, const ViewRef* ref, Router* router);
};

} // namespace vorimo

/*
 * Builds one page that holds the kit's controls in fixed states, and rearranges it for narrow
 * widths. buildComponentGallery puts a top bar above a grid of two cells: text fields and buttons
 * on the left, chips, rows and a spinner on the right. It stores both column widgets on the page
 * as the dynamic properties "left" and "right". stackGallery reads "right" back and moves that
 * column below the other, so it needs a page that came from the builder.
 */
#pragma once

// A page with one of each component of the kit, for screenshots in light and dark.

#include "ui/kit/ActionChip.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/IconButton.h"
#include "ui/kit/ListRow.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Switch.h"
#include "ui/kit/TextField.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TopBar.h"
#include "ui/theme/AppTheme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace vorimo::test {

// The page has no parent, so the caller owns it and has to delete it. It is returned unshown and
// without a size, which leaves both to the caller.
inline QWidget* buildComponentGallery() {
    auto* page = new QWidget;
    // The page paints its own background from the palette, so an image of it has the theme's
    // colour in the gaps between controls.
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(14);

    auto* bar = new TopBar(QStringLiteral("Component kit: every control in every state it can take"));
    bar->setBackVisible(true);
    bar->addAction(new IconButton(Icon::named("search")));
    bar->addAction(new IconButton(Icon::named("more_vert")));
    column->addWidget(bar);

    // The outer column has no side margins, so that the bar reaches both edges. The grid brings
    // the 20-unit margins for everything below it.
    auto* body = new QGridLayout();
    body->setContentsMargins(20, 0, 20, 0);
    body->setHorizontalSpacing(20);
    body->setVerticalSpacing(14);
    column->addLayout(body);

    // This layout, like the two built after it, belongs to no widget yet, so the widgets added to
    // it have no parent until the layout is attached to a column further down. Leaving the
    // function before that point would leak them.
    auto* fields = new QVBoxLayout();
    fields->setSpacing(12);
    auto* login = new TextField(QStringLiteral("Login"));
    login->setLeadingIcon(Icon::named("person"));
    login->setHint(QStringLiteral("M005@demo.chama"));
    login->setHelperText(QStringLiteral("Your member number, an @ and the group id"));
    fields->addWidget(login);
    auto* password = new TextField(QStringLiteral("Password"));
    password->setLeadingIcon(Icon::named("lock"));
    password->setPassword(true);
    password->setText(QStringLiteral("secret"));
    fields->addWidget(password);
    // The error is set by hand to show the state; nothing here checks the "0" against it.
    auto* amount = new TextField(QStringLiteral("Amount"));
    amount->setText(QStringLiteral("0"));
    amount->setErrorText(QStringLiteral("Enter an amount above zero"));
    fields->addWidget(amount);
    // The one field built without a label, so its hint alone says what to type.
    auto* plain = new TextField();
    plain->setHint(QStringLiteral("Search members"));
    plain->setLeadingIcon(Icon::named("search"));
    fields->addWidget(plain);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(12);
    buttons->addWidget(new Button(Button::Kind::Filled, QStringLiteral("Sign in")));
    auto* busy = new Button(Button::Kind::Filled, QStringLiteral("Saving"));
    busy->setBusy(true);
    buttons->addWidget(busy);
    // Busy appears a second time with an icon, because the spinner then takes the icon's place
    // instead of the label's.
    auto* busySave = new Button(Button::Kind::Filled, QStringLiteral("Save savings"), Icon::named("check"));
    busySave->setBusy(true);
    buttons->addWidget(busySave);
    buttons->addWidget(new Button(Button::Kind::Tonal, QStringLiteral("Try again"), Icon::named("refresh")));
    buttons->addWidget(new Button(Button::Kind::Outlined, QStringLiteral("Use the demo group")));
    auto* textRow = new QHBoxLayout();
    textRow->addWidget(new Button(Button::Kind::Text, QStringLiteral("Forgot password?")));
    auto* disabled = new Button(Button::Kind::Text, QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    textRow->addWidget(disabled);
    auto* byDefault = new Button(Button::Kind::Text, QStringLiteral("Cancel"));
    byDefault->setDefault(true);
    textRow->addWidget(byDefault);
    // The stretch takes up the spare width, so the three text buttons stay together at the left.
    textRow->addStretch();
    buttons->addLayout(textRow);

    auto* controls = new QVBoxLayout();
    controls->setSpacing(8);
    auto* chips = new QHBoxLayout();
    chips->setSpacing(8);
    auto* all = new Chip(QStringLiteral("All"));
    all->setSelected(true);
    chips->addWidget(all);
    chips->addWidget(new Chip(QStringLiteral("Pending")));
    auto* loans = new Chip(QStringLiteral("Loans"));
    loans->setIcon(Icon::named("payments"));
    chips->addWidget(loans);
    chips->addWidget(new ActionChip(QStringLiteral("Full KES 5,400")));
    chips->addStretch();
    controls->addLayout(chips);
    auto* switchRow = new ListRow(QStringLiteral("Automatic sync"), QStringLiteral("Every 15 minutes"));
    auto* toggle = new Switch();
    toggle->setChecked(true);
    switchRow->setTrailing(toggle);
    controls->addWidget(switchRow);
    auto* offRow = new ListRow(QStringLiteral("Dark theme"));
    offRow->setLeadingIcon(Icon::named("dark_mode"));
    offRow->setTrailing(new Switch());
    controls->addWidget(offRow);
    auto* openRow = new ListRow(QStringLiteral("Wanjiku Kamau"), QStringLiteral("Treasurer · M005"));
    openRow->setLeadingIcon(Icon::named("account_circle"));
    openRow->setChevron(true);
    openRow->setInteractive(true);
    controls->addWidget(openRow);
    auto* spinRow = new QHBoxLayout();
    spinRow->addWidget(new Spinner(26, 2.6));
    auto* loading = new TextLabel(QStringLiteral("Loading the group"), TextStyle::BodyMedium);
    loading->setColorOf(TextLabel::onSurfaceVariant());
    spinRow->addWidget(loading);
    spinRow->addStretch();
    controls->addLayout(spinRow);
    // Takes the spare height when the left column is the taller one, so these controls stay at the
    // top instead of spreading out.
    controls->addStretch();

    // One column when narrow, two when wide.
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(14);
    leftColumn->addLayout(fields);
    leftColumn->addLayout(buttons);
    // Wrapping each column in a widget makes it one grid item, so the whole column can change
    // cells in a single move.
    auto* right = new QWidget;
    right->setLayout(controls);
    // A layout set on a widget otherwise takes its margins from the style, which would put this
    // column out of line with the left one.
    controls->setContentsMargins(0, 0, 0, 0);
    body->addWidget(left, 0, 0);
    body->addWidget(right, 0, 1);
    // The pointers are stored as QObject*, and the reader has to ask for that same type and cast
    // down again. They are plain pointers, valid only as long as the page's columns live.
    page->setProperty("left", QVariant::fromValue(static_cast<QObject*>(left)));
    page->setProperty("right", QVariant::fromValue(static_cast<QObject*>(right)));
    column->addStretch();
    return page;
}

// Moves the right column under the left one for a narrow page.
inline void stackGallery(QWidget* page) {
    // A nested layout is a child object of the layout it was added to, so this recursive search
    // from the page reaches the grid.
    auto* grid = page->findChild<QGridLayout*>();
    auto* right = qobject_cast<QWidget*>(page->property("right").value<QObject*>());
    // removeWidget only takes the column out of the grid; it remains a child of the page and so
    // stays alive until it is added again in row 1, column 0.
    grid->removeWidget(right);
    grid->addWidget(right, 1, 0);
}

} // namespace vorimo::test

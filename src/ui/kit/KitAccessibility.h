#pragma once

namespace vorimo {

// What a screen reader knows of the kit's painted controls: Button and IconButton are push
// buttons, Chip and Switch check boxes (with their toggle), ListRow a list item and TextField
// editable text; other tappable surfaces are push buttons too. Each offers its press (or toggle)
// action while it can act.
class KitAccessibility final {
public:
    KitAccessibility() = delete;

    // Installs the interface factory; later calls do nothing.
    static void install();
};

} // namespace vorimo

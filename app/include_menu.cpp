/*
 * Builds one checkable menu item per kind and keeps the items, the settings store and the window
 * in step. load() reads the stored choice once and sets the checks without triggering them. Each
 * pick by the user goes through chosen(), which drops pictures when their language data is
 * missing, stores the choice and tells changed_. kinds() reads back from the checks, so the checks
 * are the record of the current choice.
 */
#include "app/include_menu.h"

#include <stdexcept>

#include "extract/user_interface.h"
#include "host/picture/language_data.h"

namespace quorvane::app {
namespace {

const char* captionOf(host::IncludedKind kind) {
    switch (kind) {
        case host::IncludedKind::Table:
            return "Also read tables";
        case host::IncludedKind::Group:
            return "Also read shapes inside groups";
        case host::IncludedKind::Diagram:
            return "Also read diagrams (SmartArt)";
        case host::IncludedKind::Notes:
            return "Also read speaker notes";
        case host::IncludedKind::Link:
            return "Also read hyperlinks";
        case host::IncludedKind::Master:
            return "Also read masters and layouts";
        case host::IncludedKind::Chart:
            return "Also read charts";
        case host::IncludedKind::Object:
            return "Also read embedded objects";
        case host::IncludedKind::Comment:
            return "Also read review comments";
        case host::IncludedKind::WordArt:
            return "Also read WordArt";
        case host::IncludedKind::Picture:
            return "Also read text in pictures";
    }
    // This is reached only by a value that no case above matches, and the item then gets an empty
    // caption.
    return "";
}

// The stored form: "tables,notes"; empty for none.
std::string storedForm(host::IncludedKinds kinds) {
    std::string text;
    for (const host::IncludedKind kind : host::kAllIncludedKinds) {
        if (kinds.has(kind)) {
            // A comma goes before every name but the first, so a single kind is stored without any
            // comma.
            text += text.empty() ? "" : ",";
            text += host::includedKindName(kind);
        }
    }
    return text;
}

}  // namespace

QString captionWithIncluded(host::IncludedKinds kinds) {
    QString caption = QString::fromUtf8(extract::kApplicationTitle.data(),
                                        static_cast<qsizetype>(extract::kApplicationTitle.size()));
    // With no kind chosen, the caption is the title alone.
    if (!kinds.empty()) {
        caption += QStringLiteral(" \u2014 also reading ") + QString::fromStdString(kinds.names());
    }
    return caption;
}

std::optional<std::string> IncludeMenu::missingPictureData() {
    return picture::missingLanguageData({"eng"}, picture::languageDataFolder());
}

IncludeMenu::IncludeMenu(services::Desktop& desktop, QWidget* parent,
                         std::function<void(host::IncludedKinds)> changed,
                         PicturesMissing picturesMissing)
    : desktop_(desktop),
      menu_(new QMenu(parent)),
      changed_(std::move(changed)),
      picturesMissing_(std::move(picturesMissing)) {
    // actions_ is filled in kAllIncludedKinds order, and action() indexes it by the kind's numeric
    // value, so that order must match the enumerators' values, counting from 0.
    std::size_t i = 0;
    for (const host::IncludedKind kind : host::kAllIncludedKinds) {
        QAction* item = menu_->addAction(QString::fromLatin1(captionOf(kind)));
        item->setCheckable(true);
        // Only the user's own choice is stored; load() sets the checks without triggering.
        QObject::connect(item, &QAction::triggered, menu_, [this] { chosen(); });
        actions_[i++] = item;
    }
}

QAction* IncludeMenu::action(host::IncludedKind kind) const {
    return actions_[static_cast<std::size_t>(kind)];
}

host::IncludedKinds IncludeMenu::kinds() const {
    host::IncludedKinds kinds;
    for (const host::IncludedKind kind : host::kAllIncludedKinds) {
        if (action(kind)->isChecked()) {
            kinds.add(kind);
        }
    }
    return kinds;
}

void IncludeMenu::load() {
    host::IncludedKinds kinds;
    // A missing or empty setting leaves kinds empty, which is the exact reading.
    if (const auto stored = desktop_.setting(kIncludeSettingKey); stored && !stored->empty()) {
        try {
            kinds = host::IncludedKinds::parse(*stored);
        } catch (const std::invalid_argument&) {
            // Written by hand or by another version: the exact reading, as with nothing stored.
        }
    }
    // Kept from a machine that had the language data: read without pictures here, quietly;
    // choosing the item again says what is missing.
    if (kinds.has(host::IncludedKind::Picture) && picturesMissing_()) {
        // The setting itself still holds pictures, since only chosen() writes it, until the user
        // chooses again.
        kinds.remove(host::IncludedKind::Picture);
    }
    // Setting the checks does not trigger them, so nothing is stored here, but changed_ is still
    // told.
    show(kinds);
    changed_(kinds);
}

void IncludeMenu::chosen() {
    // This reads the checks after the click has already toggled one.
    host::IncludedKinds chosenKinds = kinds();
    if (chosenKinds.has(host::IncludedKind::Picture)) {
        if (const auto missing = picturesMissing_()) {
            // The item is unchecked before the box, so both the stored choice and changed_ leave
            // pictures out.
            action(host::IncludedKind::Picture)->setChecked(false);
            chosenKinds.remove(host::IncludedKind::Picture);
            desktop_.messageBox(*missing, extract::MessageStyle::OkExclamation);
        }
    }
    // The choice is written on every pick, even when nothing differs from what is stored.
    desktop_.setSetting(kIncludeSettingKey, storedForm(chosenKinds));
    changed_(chosenKinds);
}

void IncludeMenu::show(host::IncludedKinds kinds) {
    for (const host::IncludedKind kind : host::kAllIncludedKinds) {
        action(kind)->setChecked(kinds.has(kind));
    }
}

}  // namespace quorvane::app

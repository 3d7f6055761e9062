#pragma once
// The Input list's context menu: one checkable item per kind of text the wider reading adds to
// the text frames (tables, groups, diagrams, notes, links, masters, charts, objects, comments,
// wordart, pictures). The exact reading, with none of them,
// is the default. The choice is kept in the settings store under "Include" as the kinds' names
// separated by commas; a stored value that cannot be read as such counts as none. Pictures
// need the recogniser's language data: without it the item says which package to install and
// stays unchecked.

#include <QAction>
#include <QMenu>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/model/included_text.h"
#include "services/desktop.h"

namespace quorvane::app {

inline constexpr std::string_view kIncludeSettingKey = "Include";

// The window's caption: the application's title, and while any kind is chosen, which
// ("Quorvane — also reading tables, notes").
QString captionWithIncluded(host::IncludedKinds kinds);

class IncludeMenu {
  public:
    // What is missing for reading pictures, for the user; nothing when all is there.
    using PicturesMissing = std::function<std::optional<std::string>()>;

    // changed is told the kinds whenever they change, by the user or by load().
    IncludeMenu(services::Desktop& desktop, QWidget* parent,
                std::function<void(host::IncludedKinds)> changed,
                PicturesMissing picturesMissing = missingPictureData);

    // The English language data, the one the window reads with.
    static std::optional<std::string> missingPictureData();

    QMenu* menu() const { return menu_; }
    QAction* action(host::IncludedKind kind) const;
    host::IncludedKinds kinds() const;

    // Takes the stored choice (read once, at start-up).
    void load();

  private:
    void chosen();
    void show(host::IncludedKinds kinds);

    services::Desktop& desktop_;
    QMenu* menu_;
    std::array<QAction*, 11> actions_{};
    std::function<void(host::IncludedKinds)> changed_;
    PicturesMissing picturesMissing_;
};

}  // namespace quorvane::app

#pragma once
// The Input list's context menu: one checkable item per kind of text the wider reading adds to
// the text frames (tables, groups, diagrams, notes, links, masters, charts, objects, comments,
// wordart, pictures). The exact reading, with none of them,
// is the default. The choice is kept in the settings store under "Include" as the kinds' names
// separated by commas; a stored value that cannot be read as such counts as none.

#include <QAction>
#include <QMenu>
#include <QString>
#include <array>
#include <functional>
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
    // changed is told the kinds whenever they change, by the user or by load().
    IncludeMenu(services::Desktop& desktop, QWidget* parent,
                std::function<void(host::IncludedKinds)> changed);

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
};

}  // namespace quorvane::app

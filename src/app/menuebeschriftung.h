// Menus and menu entries whose texts come from the caption lists. Each is kept with its caption
// number, so that a change of language sets every text again.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <utility>
#include <vector>

#include "app/qttext.h"
#include "core/sprachlisten.h"

namespace lumor {

class MenuCaptions {
  public:
    // Keeps an action, or a menu's action, with its caption.
    QAction* keep(QAction* action, int caption) {
        captioned_.emplace_back(action, caption);
        return action;
    }
    // A menu of the bar, captioned.
    QMenu* menu(QMenuBar* bar, int caption) {
        QMenu* added = bar->addMenu(QString());
        keep(added->menuAction(), caption);
        return added;
    }
    // An entry named for tests that calls slot in receiver's context; caption 0 keeps no text.
    template <class Slot>
    QAction* entry(QMenu* menu, const char* name, int caption, QObject* receiver, Slot slot) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, receiver, slot);
        if (caption) keep(action, caption);
        return action;
    }
    // Sets every kept text in the lists' language.
    void apply(const LanguageLists& lists) const {
        for (const auto& [action, number] : captioned_)
            action->setText(toQt(lists.caption(number)));
    }

  private:
    std::vector<std::pair<QAction*, int>> captioned_;
};

}  // namespace lumor

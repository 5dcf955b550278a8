/*
 * Changes the language of a running game: SwitchTo takes every label in the current world back to
 * its source text, loads the new catalogue, translates the sources, stores the choice and raises
 * Switched(), while Next() supplies the code to cycle to.
 */
#include "framework/LanguageSwitch.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "framework/I18n.h"

namespace language_switch {

bool SwitchTo(const std::string& code) {
    const std::string before = i18n::Current();
    std::vector<engine::Text*> texts;
    if (engine::World* world = engine::World::Current())
        for (size_t i = 0; i < world->RootCount(); ++i) world->Root(i)->GetComponentsInChildren(texts, true);
    std::vector<std::string> sources;
    sources.reserve(texts.size());
    // Has to run before SetLanguage: SourceOf looks among the current language's translations, so
    // the old texts could not be traced afterwards.
    for (engine::Text* t : texts) sources.push_back(i18n::SourceOf(t->text));
    if (!i18n::SetLanguage(code)) {
        // A failed SetLanguage leaves English, so the former language is loaded again.
        i18n::SetLanguage(before);
        return false;
    }
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i]->text = i18n::Tr(sources[i]);
    if (engine::PrefStore* prefs = engine::PrefStore::Default()) {
        prefs->SetString(i18n::kLanguageKey, code);
        prefs->Save();
    }
    Switched().Invoke();
    return true;
}

engine::Event<>& Switched() {
    static engine::Event<> event;
    return event;
}

std::string Next() {
    const auto& all = i18n::Languages();
    for (size_t i = 0; i < all.size(); ++i)
        if (i18n::Current() == all[i].code) return all[(i + 1) % all.size()].code;
    return all.front().code;
}

}  // namespace language_switch

/*
 * Keeps the translation data in a LocalizationStore taken from the current engine and fills it on
 * first read. Readers go through Loaded, which runs Load while the `loaded` flag is off;
 * SetupSheet, Dispose and SheetChanged use Store directly and so cause no load. SelectSheet and
 * SetupSheet change the data before they raise sheetChanged, so a listener that reads back sees
 * the new state. Without an engine, the calls that need the store do nothing or answer null, -1,
 * false or an empty list.
 */
#include "foundation/localization/LocalizationIO.hpp"

#include <optional>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "foundation/base/SettingsAssets.hpp"

namespace Nimbari::Distribution {

namespace {

struct LocalizationStore {
    explicit LocalizationStore(engine::Engine&) {}
    bool loaded = false;
    bool builtIn = false;
    std::optional<LocalizationData> data;
    engine::Event<> sheetChanged;
};

LocalizationStore* Store() {
    engine::Engine* e = engine::Engine::Current();
    return e ? &e->GetSystem<LocalizationStore>() : nullptr;
}

void Load(LocalizationStore& store) {
    // Set before the outcome is known, so a failed read is not tried again, nor its error logged
    // again, on every lookup; Dispose clears the flag.
    store.loaded = true;
    std::string error;
    std::optional<std::string> text;
    if (foundation::SettingsAssets* assets = foundation::SettingsAssets::Current())
        text = assets->ReadText(LocalizationIO::AssetName, error);
    if (text) {
        std::string why;
        if (auto parsed = ParseLocalizationData(*text, why)) {
            store.data = std::move(*parsed);
            store.builtIn = false;
            return;
        }
        // Current() needs no null test here, because `text` can only hold a value if the assets
        // were found above.
        error =
            foundation::SettingsAssets::Current()->PathOf(LocalizationIO::AssetName) + " is unusable: " + why;
    }
    engine::Log::Error("Translations: {}; starting in English with the built-in texts", error);
    store.data = LocalizationIO::BuiltInData();
    store.builtIn = true;
}

LocalizationStore* Loaded() {
    LocalizationStore* store = Store();
    if (store && !store->loaded) Load(*store);
    return store;
}

}  // namespace

// Has the shape the parser demands: one code, one text in each row and index 0, so SelectedSheet
// finds it and the readers need no special case.
LocalizationData LocalizationIO::BuiltInData() {
    LocalizationSheet sheet;
    sheet.name = "BuiltIn";
    sheet.languageCodes = {"EN"};
    for (const auto& t : Keys::kBuiltIn)
        sheet.translationRows.push_back({std::string(t.key), {std::string(t.english)}});
    LocalizationData data;
    data.selectedSheetIndex = 0;
    data.sheetVersions.push_back(std::move(sheet));
    return data;
}

bool LocalizationIO::HasData() {
    const LocalizationData* d = Data();
    return d && !d->sheetVersions.empty();
}

const LocalizationData* LocalizationIO::Data() {
    LocalizationStore* store = Loaded();
    return store && store->data ? &*store->data : nullptr;
}

const LocalizationSheet* LocalizationIO::Sheet() {
    const LocalizationData* d = Data();
    return d ? d->SelectedSheet() : nullptr;
}

int LocalizationIO::SheetIndexOf(std::string_view name) {
    const LocalizationData* d = Data();
    if (!d) return -1;
    for (std::size_t i = 0; i < d->sheetVersions.size(); ++i)
        if (d->sheetVersions[i].name == name) return static_cast<int>(i);
    return -1;
}

void LocalizationIO::SelectSheet(int index) {
    LocalizationStore* store = Loaded();
    // Out-of-range indexes are ignored, not clamped as in SelectedSheet: with 2 sheets, index 2
    // changes nothing and raises no event.
    if (!store || !store->data || index < 0 ||
        static_cast<std::size_t>(index) >= store->data->sheetVersions.size())
        return;
    store->data->selectedSheetIndex = index;
    store->sheetChanged.Invoke();
}

std::vector<std::string> LocalizationIO::GetSheetNames() {
    std::vector<std::string> names;
    if (const LocalizationData* d = Data())
        for (const auto& s : d->sheetVersions) names.push_back(s.name);
    return names;
}

void LocalizationIO::SetupSheet(LocalizationData data) {
    LocalizationStore* store = Store();
    if (!store) return;
    // Without this mark the next read would run Load and overwrite the given data with the
    // asset's.
    store->loaded = true;
    store->builtIn = false;
    store->data = std::move(data);
    store->sheetChanged.Invoke();
}

bool LocalizationIO::UsingBuiltInTexts() {
    LocalizationStore* store = Loaded();
    return store && store->builtIn;
}

// Raises no event and leaves the listeners of sheetChanged in place. Pointers obtained earlier
// from Data or Sheet point into the store and must not be used afterwards.
void LocalizationIO::Dispose() {
    if (LocalizationStore* store = Store()) {
        store->data.reset();
        store->loaded = false;
        store->builtIn = false;
    }
}

engine::Event<>* LocalizationIO::SheetChanged() {
    LocalizationStore* store = Store();
    return store ? &store->sheetChanged : nullptr;
}

}  // namespace Nimbari::Distribution

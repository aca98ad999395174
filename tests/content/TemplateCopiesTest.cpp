// Every template the game builds, copied: a copy is a hierarchy of its own, so no reference its
// components list points back into the template it was copied from (a reference a class leaves
// out of its list keeps pointing there, and a copied racer or screen would drive the template).
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/RefVisitor.hpp"
#include "engine/core/SceneDump.hpp"
#include "support/EngineFixture.hpp"
#include "support/GameScenes.hpp"

namespace {

using Objects = std::unordered_set<const engine::Object*>;

void Collect(const engine::GameObject& go, Objects& into) {
    into.insert(&go);
    for (const auto& c : go.Components()) into.insert(c.get());
    for (const engine::Transform* child : go.GetTransform().Children()) Collect(child->GetGameObject(), into);
}

// Notes every listed reference of a copy that points into its template.
class IntoTemplate final : public engine::RefVisitor {
public:
    const Objects* original = nullptr;
    std::string where;
    std::vector<std::string> faults;
    int references = 0;

protected:
    engine::Object* Visit(const char* name, engine::Object* target) override {
        if (!target) return target;
        ++references;
        if (original->count(target) != 0) faults.push_back(where + "." + name);
        return target;
    }
};

void Check(const engine::GameObject& go, const std::string& path, IntoTemplate& check) {
    for (const auto& c : go.Components()) {
        check.where = path + " " + engine::ComponentTypeName(*c);
        c->VisitRefs(check);
    }
    for (const engine::Transform* child : go.GetTransform().Children())
        Check(child->GetGameObject(), path + "/" + child->GetGameObject().Name(), check);
}

class TemplateCopies : public testing_support::EngineTest {};

TEST_F(TemplateCopies, NoReferenceOfACopyPointsIntoItsTemplate) {
    testing_support::LoadGameScenes(E());
    ASSERT_TRUE(testing_support::RunUntilRaceReady(E()));
    const std::vector<engine::GameObject*> templates = E().Templates();
    ASSERT_FALSE(templates.empty());

    // Copied under an inactive holder: the copies never wake, so the copy is all that runs.
    engine::GameObject& holder = E().CreateObject("Copies");
    holder.SetActive(false);
    IntoTemplate check;
    for (const engine::GameObject* t : templates) {
        Objects original;
        Collect(*t, original);
        check.original = &original;
        const engine::GameObject& copy = E().Instantiate(*t, &holder.GetTransform());
        Check(copy, t->Name(), check);
    }
    // The racer, the screens and the track pieces hold references among their own objects.
    EXPECT_GT(check.references, 0);
    std::string faults;
    for (const std::string& f : check.faults) faults += "\n  " + f;
    EXPECT_TRUE(check.faults.empty()) << "copies pointing into their template:" << faults;
}

}  // namespace

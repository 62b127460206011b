/*
 * Writes small JSON templates and scenes into a temporary folder and checks what the content
 * library makes of them. Walker is described to the loader through Boost.Describe, and the state
 * it records shows whether references were bound before OnCreate and which operation ran. The
 * tests cover building from an extended template, collecting faults without stopping at the first,
 * and loading scenes through a World.
 */
#include "engine/content/library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"

namespace crankels {

enum class DamageType { Normal, Fire, Electric };
BOOST_DESCRIBE_ENUM(DamageType, Normal, Fire, Electric)

namespace {

struct Drop {
  int coins = 0;
  float chance = 1;
};
BOOST_DESCRIBE_STRUCT(Drop, (), (coins, chance))

// A small enemy-like component with every kind of field the loader reads.
class Walker : public Component {
  CRANKELS_COMPONENT(Walker)
 public:
  float health = 10;
  int lane = 0;
  std::vector<DamageType> weaknesses;
  Color tint;
  glm::vec3 offset{0.0f};
  Drop drop;
  Handle<SceneObject> body;
  TemplateRef puff;
  Operation onDeath;

  // Neither this flag nor hurts is in the description below, so they hold what the component
  // itself recorded.
  bool bodySetAtCreate = false;
  int hurts = 0;
  // Hurt adds and Die overwrites with -1, so the value of hurts tells which of the two an
  // operation called.
  void Hurt(int amount) { hurts += amount; }
  void Die() { hurts = -1; }

 protected:
  void OnCreate() override { bodySetAtCreate = static_cast<bool>(body); }

 private:
  BOOST_DESCRIBE_CLASS(Walker, (), (health, lane, weaknesses, tint, offset, drop, body, puff, onDeath, Hurt, Die), (),
                       ())
};

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("crankels_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    types_.Register<Walker>("Walker");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  std::filesystem::path root_;
  ComponentTypes types_;
};

TEST_F(ContentTest, TemplateExtendsMergesFieldsAndResolvesReferencesBeforeCreate) {
  Write("templates/enemies/walker.jsonc", R"({
    // the shared walker
    "layer": "Walker",
    "components": { "Walker": { "health": 30, "lane": 2, "tint": "#f2a03d", "body": "Body",
                                "drop": { "coins": 3 }, "onDeath": "Die" } },
    "children": { "Body": { "position": [0, 1, 0] } }
  })");
  // Extending merges field by field: health 30 becomes 45, lane 2 and the drop's 3 coins stay, and
  // onDeath is replaced as a whole. The target "." stands for the object itself.
  Write("templates/enemies/mole.jsonc", R"({
    "extends": "enemies/walker",
    "components": { "Walker": { "health": 45, "weaknesses": ["Electric"], "puff": "effects/puff",
                                "onDeath": { "target": ".", "call": "Walker.Hurt", "arg": 4 } } }
  })");
  Write("templates/effects/puff.jsonc", R"({ "scale": 0.5 })");
  ContentLibrary library(root_, types_);
  World world;
  world.SetService<ContentLibrary>(&library);
  LogCapture capture;
  SceneObject* mole = library.Instantiate(world, "enemies/mole");
  ASSERT_NE(mole, nullptr);
  EXPECT_EQ(capture.errors(), 0) << capture.text();
  auto* walker = mole->GetComponent<Walker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_FLOAT_EQ(walker->health, 45);
  EXPECT_EQ(walker->lane, 2) << "inherited from the parent template";
  EXPECT_EQ(walker->drop.coins, 3);
  EXPECT_EQ(walker->weaknesses, std::vector<DamageType>{DamageType::Electric});
  EXPECT_NEAR(walker->tint.r, 0xf2 / 255.0f, 1e-6);
  // The handle was already bound when OnCreate ran, and it points at the child of this very
  // instance.
  EXPECT_TRUE(walker->bodySetAtCreate);
  EXPECT_EQ(walker->body.get(), mole->FindChild("Body"));
  // The extending template's operation runs Hurt(4) and gives 4; the parent's Die would have left
  // -1.
  walker->onDeath.Invoke();
  EXPECT_EQ(walker->hurts, 4);
  SceneObject* puff = walker->puff.Instantiate(world);
  ASSERT_NE(puff, nullptr);
  EXPECT_FLOAT_EQ(puff->transform().scale.x, 0.5f);
}

TEST_F(ContentTest, EveryFaultNamesItsFileAndField) {
  // Many faults in one template, so the check has to go on past a bad field instead of giving up
  // on the component.
  Write("templates/broken.jsonc", R"({
    "colour": 1,
    "components": {
      "Walker": { "health": "lots", "lane": 1.5, "weaknesses": ["Wet"], "body": "Nowhere", "speed": 3,
                  "onDeath": "Vanish", "puff": "missing/template", "tint": "orange" },
      "Flier": {}
    }
  })");
  // Two templates that extend each other: following the chain has to end with an error rather than
  // run on.
  Write("templates/loop_a.jsonc", R"({ "extends": "loop_b" })");
  Write("templates/loop_b.jsonc", R"({ "extends": "loop_a" })");
  Write("templates/orphan.jsonc", R"({ "extends": "nobody" })");
  Write("scenes/Bad.jsonc", "{ \"objects\": { \"A\": { } }, }");
  ContentLibrary library(root_, types_);
  const std::vector<std::string> errors = library.Check();
  // Joined into one text, so neither the order nor the number of messages is tested, just that the
  // expected ones are present. List items are named by index, as in weaknesses.0.
  std::string all;
  for (const auto& line : errors) all += line + "\n";
  const char* expected[] = {
      "scenes/Bad.jsonc: line 1",
      "templates/broken: broken.colour: unknown key",
      "templates/broken: broken.components.Walker.health: expected a number",
      "templates/broken: broken.components.Walker.lane: expected a whole number",
      "templates/broken: broken.components.Walker.weaknesses.0: unknown value 'Wet'",
      "templates/broken: broken.components.Walker: unknown field 'speed'",
      "templates/broken: broken.components.Walker.puff: no template 'missing/template'",
      "templates/broken: broken.components.Walker.tint: expected a colour",
      "templates/broken: broken.components.Flier: unknown component",
      "templates/broken: broken.components.Walker.body: no object at 'Nowhere'",
      "templates/broken: broken.components.Walker.onDeath: no operation 'Vanish'",
      "extends itself",
      "templates/orphan",
  };
  for (const char* line : expected) EXPECT_NE(all.find(line), std::string::npos) << "missing: " << line << "\n" << all;
}

TEST_F(ContentTest, SceneBuildsInFileOrderAndAMissingSceneLeavesTheCurrentOne) {
  // Sorted names would put Alpha first, so this shows that file order is kept. Zed also refers to
  // an object that is inactive and defined after it, so the reference has to be bound once both
  // exist.
  Write("scenes/Menu.jsonc", R"({ "objects": {
    "Zed": { "components": { "Walker": { "body": "/Alpha" } } },
    "Alpha": { "active": false, "tags": ["Start"] }
  } })");
  ContentLibrary library(root_, types_);
  World world;
  world.SetSceneFactory(library.MakeSceneFactory());
  world.LoadScene("Menu");
  world.Frame(0.016f);
  ASSERT_EQ(world.activeScene().name(), "Menu");
  const auto& roots = world.activeScene().roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "Zed");
  EXPECT_EQ(roots[0]->GetComponent<Walker>()->body.get(), roots[1].get());
  EXPECT_FALSE(roots[1]->activeSelf());
  // Created after the good load, so the one error counted belongs to the missing scene.
  LogCapture capture;
  world.LoadScene("Nowhere");
  world.Frame(0.016f);
  EXPECT_EQ(world.activeScene().name(), "Menu");
  EXPECT_EQ(capture.errors(), 1);
}

}  // namespace
}  // namespace crankels

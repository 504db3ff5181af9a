/*
 * Runs an input field inside a real scene: a tap focuses it, injected text and keys edit it, and
 * its label, placeholder and callbacks are checked. The fixture builds the field with its two
 * texts plus a second target to tap, and collects the callback values in two lists. Input is
 * injected first and takes effect in the following Step, which the Type and Key helpers include.
 * An edit ends by Return, by a newline in single-line text or by pressing elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

class InputFieldFixture : public UIFixture {
protected:
    InputFieldFixture() {
        UseFont();
        GameObject& object = Ui("NameInput", {20, 200, 200, 40});
        object.AddComponent<Image>();
        field = &object.AddComponent<InputField>();
        label = &Ui("Text", {0, 0, 200, 40}, &object.transform()).AddComponent<Text>();
        label->raycastTarget = false;
        label->SetFontSize(20);
        hint = &Ui("Placeholder", {0, 0, 200, 40}, &object.transform()).AddComponent<Text>();
        hint->SetText("请输入名字");
        field->textComponent = Ref<Text>(*label);
        field->placeholder = Ref<Graphic>(*hint);
        // Both listeners capture this and append to the fixture's vectors, so they must not
        // outlive it; the destructor removes them for that reason.
        field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.AddListener([this](const std::string& text) { ends.push_back(text); });
        Ui("Elsewhere", {0, 0, 240, 100}).AddComponent<Image>();
        Step();
    }

    // The scene outlives these members and still ends the edit as it goes.
    ~InputFieldFixture() override {
        // Members of this class are destroyed before the base fixture, so an end-of-edit call
        // during the scene's teardown would otherwise write to a dead vector.
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }

    void Type(const std::string& text) {
        Input::InjectText(text);
        Step();
    }
    // The parameter type is qualified because plain Key names this method inside the class.
    // Key::Return in the tests still finds the type, as a name before :: is looked up among types
    // and namespaces only. No Step follows the release, so it is left for the next one.
    void Key(engine::Key key) {
        Input::InjectKeyDown(key);
        Step();
        Input::InjectKeyUp(key);
    }
    // The centre of the field, which spans x 20 to 220 and y 200 to 240.
    void Focus() { Tap({120, 220}); }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldFixture, TypingChineseShowsItAndReportsEachChange) {
    Focus();
    ASSERT_TRUE(field->isFocused());
    Type("你好");
    Type("，托布林");
    EXPECT_EQ(field->text(), "你好，托布林");
    EXPECT_EQ(label->text(), "你好，托布林");
    EXPECT_FALSE(hint->enabled());
    // Each callback carries the whole text, not just the part that was added.
    EXPECT_EQ(changes, (std::vector<std::string>{"你好", "你好，托布林"}));
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldFixture, PlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(hint->enabled());
    field->SetText("名");
    EXPECT_FALSE(hint->enabled());
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldFixture, CharacterLimitCountsUtf16Units) {
    field->SetCharacterLimit(5);
    Focus();
    Type("名字😀");  // 1 + 1 + 2 units
    Type("😀");      // would make 6
    Type("a");       // fits
    Type("b");       // limit reached
    EXPECT_EQ(field->text(), "名字😀a");
    // The refused emoji and the refused b report no change, so four inputs give two entries.
    EXPECT_EQ(changes, (std::vector<std::string>{"名字😀", "名字😀a"}));
}

TEST_F(InputFieldFixture, LoweringTheLimitCutsTheText) {
    field->SetText("abc😀");
    // The text has 5 units, and a cut at 4 would split the emoji, so the whole emoji goes and 3
    // units remain.
    field->SetCharacterLimit(4);
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldFixture, EnterEndsTheEditOnce) {
    Focus();
    Type("小明");
    Key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"小明"});
    Type("x");  // not focused any more
    EXPECT_EQ(field->text(), "小明");
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(InputFieldFixture, NewlineInTheTypedTextEndsASingleLineEdit) {
    Focus();
    // The text after the newline is discarded with the end of the edit; merely filtering out the
    // newline would have left "abcd".
    Type("ab\ncd");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(ends, std::vector<std::string>{"ab"});
}

TEST_F(InputFieldFixture, PressingElsewhereEndsTheEdit) {
    Focus();
    Type("abc");
    Tap({120, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"abc"});
}

TEST_F(InputFieldFixture, FocusSelectsAllSoTypingReplaces) {
    field->SetText("旧的");
    // Only changes made by typing are to be counted, so anything SetText reported is dropped
    // first.
    changes.clear();
    Focus();
    Type("新");
    EXPECT_EQ(field->text(), "新");
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{"新", ""}));
}

TEST_F(InputFieldFixture, CompositionIsShownButNotEntered) {
    Focus();
    Type("我");
    Input::InjectComposition("ni");
    Step();
    EXPECT_EQ(label->text(), "我ni");
    EXPECT_EQ(field->text(), "我");
    // The input method commits by clearing the composition and sending the final text in the same
    // frame. The intermediate "ni" must never show up in the reported changes.
    Input::InjectComposition("");
    Input::InjectText("你");
    Step();
    EXPECT_EQ(label->text(), "我你");
    EXPECT_EQ(changes, (std::vector<std::string>{"我", "我你"}));
}

TEST_F(InputFieldFixture, MultiLineEnterAddsANewline) {
    field->SetLineType(LineType::MultiLineNewline);
    Focus();
    Type("第一行");
    Key(Key::Return);
    Type("第二行");
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->text(), "第一行\n第二行");
    EXPECT_TRUE(ends.empty());
}

TEST_F(InputFieldFixture, IntegerFieldTakesOnlyANumber) {
    field->SetContentType(ContentType::IntegerNumber);
    Focus();
    // Letters and the dot are skipped one by one, so the digits close up to -125 rather than being
    // read as -12.5.
    Type("-1a2.5");
    EXPECT_EQ(field->text(), "-125");
}

TEST_F(InputFieldFixture, NonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    Focus();
    Type("abc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldFixture, CaretFollowsTheTextWhileFocused) {
    Focus();
    Type("ab");
    Step();  // the caret is placed from the drawn layout
    GameObject* caret = scene().Find("NameInput/Text/Caret");
    // The caret is looked up by path and used as a pointer below, so the test must stop here if it
    // does not exist.
    ASSERT_NE(caret, nullptr);
    const float afterTwo = caret->rectTransform()->anchoredPosition.x;
    Type("cd");
    Step();
    // Only the direction is compared, because the exact position depends on the widths of the
    // font's glyphs.
    EXPECT_GT(caret->rectTransform()->anchoredPosition.x, afterTwo);
    Tap({120, 50});
    // Leaving the field deactivates the caret but keeps the object, so the pointer is still valid
    // here.
    EXPECT_FALSE(caret->activeSelf());
}

}  // namespace
}  // namespace engine

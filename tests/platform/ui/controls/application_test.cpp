// The application as a component: it owns the forms and dialogs created with it as
// owner or given into its care, and frees what it still owns at the end, the last
// created first; what was freed before has left it and is not freed twice.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "ui/controls/form.h"

namespace ui::testing {
namespace {

std::vector<std::string> freed;

// A form and a non-visual component that note their names when they go.
class TNotedForm : public TForm {
 public:
  explicit TNotedForm(TComponent* owner) : TForm(owner) {}
  ~TNotedForm() override { freed.push_back(Name()); }
};
class TNotedComponent : public TComponent {
 public:
  explicit TNotedComponent(TComponent* owner) : TComponent(owner) {}
  ~TNotedComponent() override { freed.push_back(Name()); }
};

class ApplicationTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    freed.clear();
  }
  template <class T>
  static T* Named(T* c, const char* name) {
    c->SetName(name);
    return c;
  }
};

TEST_F(ApplicationTest, OwnsItsFormsAndDialogsAndFreesThemLastFirst) {
  auto* first = Named(Application->CreateForm<TNotedForm>(), "First");
  auto* dialog = Named(new TNotedComponent(Application), "Dialog");
  auto* gone = Named(Application->CreateForm<TNotedForm>(), "Gone");
  auto* holder = new TNotedComponent(nullptr);
  auto* given = Named(new TNotedForm(holder), "Given");
  Application->AddForm(given);  // taken over from its owner
  EXPECT_EQ(Application->MainForm(), first);
  for (TComponent* c : std::vector<TComponent*>{first, dialog, gone, given}) EXPECT_EQ(c->Owner(), Application);
  EXPECT_EQ(holder->ComponentCount(), 0);
  delete holder;
  delete gone;  // freed early: it leaves the application
  EXPECT_EQ(Application->ComponentCount(), 3);
  freed.clear();
  Application->DestroyForms();
  EXPECT_EQ(freed, (std::vector<std::string>{"Given", "Dialog", "First"}));
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, TheMainFormFreedEarlyIsNoLongerTheMainForm) {
  auto* main = Application->CreateForm<TForm>();
  Application->CreateForm<TForm>();
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 1);
}

TEST_F(ApplicationTest, AFormNamedLikeOneItOwnsIsRefused) {
  Named(Application->CreateForm<TForm>(), "Form1");
  auto* holder = new TComponent(nullptr);
  auto* twin = Named(new TForm(holder), "Form1");
  EXPECT_THROW(Application->AddForm(twin), EComponentError);
  EXPECT_EQ(twin->Owner(), holder);  // left where it was
  EXPECT_EQ(Application->ComponentCount(), 1);
  delete holder;
}

}  // namespace
}  // namespace ui::testing

// The InternalDispatch scope: the switch is put back as it was on leaving, also when a
// call inside fails, and the package's own bookkeeping leaves a switch the application
// holds on as it found it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "DataTestSupport.h"
#include "data/bufflink.h"
#include "engine/DaoConst.h"

namespace korvane::test {
namespace {

using DispatchScope = LinkedPeopleControlTest;

TEST_F(DispatchScope, PutsTheSwitchBackAsItWasAlsoWhenNestedOrLeftByAnError) {
  {
    TDAODataLink::DispatchScope outer(link);
    EXPECT_TRUE(control->GetInternalDispatch());
    {
      TDAODataLink::DispatchScope inner(*control);
      TDAODataLink::DispatchScope off(link, false);
      EXPECT_FALSE(control->GetInternalDispatch());
    }
    EXPECT_TRUE(control->GetInternalDispatch()) << "an inner scope switched the outer one off";
    try {
      TDAODataLink::DispatchScope failing(*control, false);
      throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(control->GetInternalDispatch());
  }
  EXPECT_FALSE(control->GetInternalDispatch());
}

TEST_F(DispatchScope, EndingEarlyRestoresOnceAndADetachedLinkHasNothingToSwitch) {
  {
    TDAODataLink::DispatchScope on(link);
    on.End();
    EXPECT_FALSE(control->GetInternalDispatch());
    control->SetInternalDispatch(true);  // the scope's end changes nothing now
  }
  EXPECT_TRUE(control->GetInternalDispatch());
  control->SetInternalDispatch(false);
  TDAODataLink detached;
  TDAODataLink::DispatchScope on(detached);
  EXPECT_FALSE(detached.GetInternalDispatch());
}

// Work of the package's own that switches InternalDispatch on for its reads: an
// application holding the switch on keeps it on.
TEST_F(DispatchScope, PackageWorkLeavesTheApplicationsSwitchOn) {
  TDAOFieldDataLink field;
  TDAOBufferedDataLink buffered;
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"IsEmpty", [&] { EXPECT_FALSE(link.GetIsEmpty()); }},
      {"field link binding", [&] {
         field.SetFieldName("Name");
         field.SetDAOData(control.get());
         EXPECT_EQ(field.GetFieldValue().AsString(), "P1");
         field.SetDAOData(nullptr);
       }},
      {"buffered link activation", [&] {
         buffered.SetRequestedWindowRowCount(2);
         buffered.SetDAOData(control.get());
         EXPECT_EQ(buffered.GetWindowRowCount(), 2);
         buffered.SetDAOData(nullptr);
       }},
      {"navigator state", [&] { control->EnableButtons(); }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    control->SetInternalDispatch(true);
    run();
    EXPECT_TRUE(control->GetInternalDispatch());
    control->SetInternalDispatch(false);
  }
}

// A link's Edit starts the edit through the data control even when the caller holds
// the switch on, and gives the switch back on.
TEST_F(DispatchScope, EditIsInterceptedWhileTheCallerHoldsTheSwitchOn) {
  EventLog log;
  RecordingLink watching("W", log);
  watching.SetDAOData(control.get());
  control->SetInternalDispatch(true);
  ASSERT_TRUE(link.Edit());
  EXPECT_TRUE(control->GetInternalDispatch());
  EXPECT_EQ(control->GetRecordset().Get("EditMode").AsInteger(), dbEditInProgress);
  EXPECT_NE(log.Text().find("W.EditModeChanged"), std::string::npos) << log.Text();
  control->SetInternalDispatch(false);
  watching.SetDAOData(nullptr);
}

}  // namespace
}  // namespace korvane::test

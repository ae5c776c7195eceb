// Types of the data-control unit: the navigator's button kinds and sets, the button
// style, and the data control's own event types.
#pragma once

#include "rtl/classes.h"
#include "ui/core/events.h"
#include "ui/core/type_info.h"

namespace korvane {

// The navigator's buttons, in their order on the control.
enum TDAODataBtn { btFirst, btPrior, btNext, btLast, btAdd, btDelete, btUpdate, btCancel };
using TDAODataBtnSet = ui::TSet<TDAODataBtn>;
inline constexpr TDAODataBtn kFirstDAODataBtn = btFirst;
inline constexpr TDAODataBtn kLastDAODataBtn = btCancel;
inline constexpr int kDAODataBtnCount = 8;
inline constexpr TDAODataBtnSet kAllDAODataBtns =
    TDAODataBtnSet{btFirst, btPrior, btNext, btLast, btAdd, btDelete, btUpdate, btCancel};

// Member names as form files and scripts write them.
const ui::TEnumInfo& TDAODataBtnInfo();

// bsAllowTimer: the button repeats while held down; bsFocusRect has no effect.
enum TDAODataBtnStyleFlag { bsAllowTimer, bsFocusRect };
using TDAODataBtnStyle = ui::TSet<TDAODataBtnStyleFlag>;

// OnClick: raised after a navigator button's action has run without error.
using TDAODataClickEvent = ui::TEvent<void(rtl::TObject* Sender, TDAODataBtn Button)>;

// OnError: raised when a navigator button's action fails with a DAO error. DataErr is
// the DAO error number; Response starts as erShowError (the error goes on to the
// application's exception display) and a handler may set erIgnoreError to swallow it.
using TDAODataErrorEvent = ui::TEvent<void(rtl::TObject* Sender, int DataErr, int& Response)>;
inline constexpr int erShowError = 0;
inline constexpr int erIgnoreError = 1;

}  // namespace korvane

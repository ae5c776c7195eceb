// Each unit's registration with the designer: its components on the palette page
// "Korvane" and its property editors. DAOReg::Register calls them in the package's
// registration order; each is also callable on its own.
#pragma once

namespace korvane {

inline constexpr const char* kPalettePage = "Korvane";

namespace DAOData { void Register(); }
namespace DaoWS { void Register(); }
namespace DAOCheck { void Register(); }
namespace DAOEdit { void Register(); }
namespace DAOLabel { void Register(); }
namespace DAOMemo { void Register(); }
namespace DAOImage { void Register(); }
namespace DAOPanel { void Register(); }
namespace daolist { void Register(); }
namespace daocombo { void Register(); }
namespace DAORadio { void Register(); }
namespace DAORich { void Register(); }
namespace DAOClndr { void Register(); }
namespace DAOGrid { void Register(); }  // defined with the grid's column editor
namespace daolkup { void Register(); }
namespace DAOReg { void Register(); }

}  // namespace korvane

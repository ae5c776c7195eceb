// Writing a component as form-file text and reading such text as new components of
// the designed form.
#include "tools/designer/component_clipboard.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "rtl/classes.h"
#include "tools/designer/design_rules.h"
#include "ui/controls/form.h"
#include "ui/core/class_registry.h"
#include "ui/core/type_info.h"
#include "ui/controls/win_control.h"
#include "ui/streaming/form_convert.h"
#include "ui/streaming/reader.h"
#include "ui/streaming/writer.h"

namespace formdesigner {

namespace {

// A writer for one component as part of its form: the children the form owns and
// references to the form's components are written as the form file writes them.
class TPartWriter : public ui::TWriter {
 public:
  TPartWriter(rtl::TStream& stream, ui::TComponent& root) : TWriter(stream) { root_ = &root; }
};

// One line of canonical form text: "object Name: TClass", or "Prop = Ident".
struct TLine {
  size_t indent = 0;
  std::string head;   // "object", or the property name
  std::string name;   // the component's name, or the property's value
  std::string cls;    // the component's class
};

bool ParseHeader(const std::string& line, TLine& out) {
  out.indent = line.find_first_not_of(' ');
  if (out.indent == std::string::npos) return false;
  std::istringstream in(line.substr(out.indent));
  std::string name;
  if (!(in >> out.head >> name >> out.cls)) return false;
  if (out.head != "object" && out.head != "inherited" && out.head != "inline") return false;
  if (name.size() < 2 || name.back() != ':') return false;
  out.name = name.substr(0, name.size() - 1);
  return ui::IsValidIdent(out.name) && ui::IsValidIdent(out.cls);
}

// A property whose whole value is one identifier (a component reference, or an
// enumeration's member).
bool ParseIdentValue(const std::string& line, TLine& out) {
  out.indent = line.find_first_not_of(' ');
  size_t eq = line.find(" = ");
  if (out.indent == std::string::npos || eq == std::string::npos) return false;
  out.head = line.substr(out.indent, eq - out.indent);
  out.name = line.substr(eq + 3);
  return ui::IsValidIdent(out.name);
}

}  // namespace

std::string ComponentText(ui::TComponent& root, ui::TComponent& component) {
  rtl::TMemoryStream binary;
  TPartWriter writer(binary, root);
  writer.WriteSignature();
  writer.WriteComponent(&component);
  writer.FlushBuffer();
  return ui::BinaryFormToText({binary.Memory(), static_cast<size_t>(binary.Size())});
}

std::vector<ui::TComponent*> ReadComponentText(TDesignedForm& form, const std::string& text,
                                                 ui::TWinControl* parent) {
  // The text in its canonical layout: one component, its lines as the converter
  // writes them.
  std::string canonical;
  try {
    canonical = ui::BinaryFormToText(ui::TextFormToBinary(text));
  } catch (const std::exception&) {
    throw rtl::Exception("The clipboard holds no component to paste.");
  }
  std::vector<std::string> lines;
  {
    std::istringstream in(canonical);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  TLine first;
  if (lines.empty() || !ParseHeader(lines[0], first) || first.head != "object")
    throw rtl::Exception("The clipboard holds no component to paste.");
  // A whole form does not go onto another.
  const ui::TClassInfo* cls = ui::GetClass(first.cls);
  if (cls && cls->InheritsFrom(ui::TCustomForm::ClassInfo()))
    throw rtl::Exception("A form cannot be pasted onto a form.");

  // Names the form uses are replaced by fresh ones, and so are references to them
  // from inside the text: a pasted group refers to its own members.
  std::unordered_set<std::string> taken;
  taken.insert(rtl::UpperCase(form.Name()));
  for (int i = 0; i < form.ComponentCount(); ++i) taken.insert(rtl::UpperCase(form.Components(i)->Name()));
  std::vector<std::pair<std::string, std::string>> renamed;  // upper-case old name, new name
  for (std::string& line : lines) {
    TLine h;
    if (!ParseHeader(line, h)) continue;
    std::string name = h.name;
    if (taken.count(rtl::UpperCase(name))) {
      name = FreeComponentName(h.cls, [&](const std::string& n) { return taken.count(rtl::UpperCase(n)) != 0; });
      renamed.emplace_back(rtl::UpperCase(h.name), name);
      line = std::string(h.indent, ' ') + h.head + " " + name + ": " + h.cls;
    }
    taken.insert(rtl::UpperCase(name));
  }
  for (std::string& line : lines) {
    TLine p;
    if (ParseHeader(line, p) || !ParseIdentValue(line, p)) continue;
    for (const auto& [old, now] : renamed)
      if (rtl::UpperCase(p.name) == old) line = line.substr(0, line.size() - p.name.size()) + now;
  }

  // Read as a part of the form: the text goes inside the form's own object, whose
  // properties it does not touch.
  std::string wrapped = "object " + form.Name() + ": TForm\n";
  for (const std::string& line : lines) wrapped += "  " + line + "\n";
  wrapped += "end\n";
  std::vector<ui::TComponent*> before;
  for (int i = 0; i < form.ComponentCount(); ++i) before.push_back(form.Components(i));
  try {
    ui::TReader reader(ui::TextFormToBinary(wrapped));
    reader.SetIgnoreHandlers(true);
    reader.ReadRootComponent(&form);
  } catch (const std::exception& e) {
    throw rtl::Exception(std::string("Cannot paste the component: ") + e.what());
  }
  std::vector<ui::TComponent*> made;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (std::find(before.begin(), before.end(), form.Components(i)) == before.end()) made.push_back(form.Components(i));
  if (made.empty()) return made;

  // The controls read straight onto the form go into parent, clear of what stands
  // there already.
  ui::TWinControl* host = parent ? parent : &form;
  for (ui::TComponent* c : made) {
    auto* ctl = dynamic_cast<ui::TControl*>(c);
    if (!ctl || ctl->Parent() != &form) continue;
    ui::TPoint at{ctl->Left(), ctl->Top()};
    auto covers = [&](ui::TPoint p) {
      for (int i = 0; i < host->ControlCount(); ++i) {
        ui::TControl* other = host->Controls(i);
        if (other != ctl && std::find(made.begin(), made.end(), other) == made.end() && other->Owner() == &form &&
            other->Left() == p.X && other->Top() == p.Y)
          return true;
      }
      return false;
    };
    while (covers(at)) at = {at.X + 2 * kGridSize, at.Y + 2 * kGridSize};
    ctl->SetParent(host);
    ctl->SetBounds(at.X, at.Y, ctl->Width(), ctl->Height());
  }
  return made;
}

}  // namespace formdesigner

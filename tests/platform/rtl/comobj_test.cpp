// Class lookup: in-process factories, registration files, library loading and errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "rtl/automation.h"
#include "rtl/comobj.h"

using namespace rtl;

namespace {

const GUID kServerClass = GUID::Parse("{6F1B2C3D-0000-4000-8000-0000000000A1}");
const GUID kOtherClass = GUID::Parse("{6F1B2C3D-0000-4000-8000-0000000000B2}");

// Points KORVANE_CLASS_REGISTRY at a per-process temporary file and restores it afterwards. An
// empty previous value counts as unset.
class RegistryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("KORVANE_CLASS_REGISTRY");
    saved_ = old ? old : "";
    dir_ = std::filesystem::temp_directory_path() / ("korvane-reg-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "classes.reg").string();
    setenv("KORVANE_CLASS_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) unsetenv("KORVANE_CLASS_REGISTRY"); else setenv("KORVANE_CLASS_REGISTRY", saved_.c_str(), 1);
    // The registry is reloaded after the variable is restored, so later tests see the original
    // registry, not this file.
    ReloadClassRegistry();
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // reload.
    std::ofstream(path_) << text;
    ReloadClassRegistry();
  }
  std::string saved_, path_;
  std::filesystem::path dir_;
};

TEST(Guid, ParsesAndFormats) {
  GUID g = GUID::Parse("{00000010-0000-0010-8000-00aa006d2ea4}");
  // Lowercase hex input comes back in uppercase, inside braces.
  EXPECT_EQ(g.ToString(), "{00000010-0000-0010-8000-00AA006D2EA4}");
  // The braces are optional when parsing.
  EXPECT_EQ(GUID::Parse("00025E15-0000-0000-C000-000000000046").d1, 0x00025E15u);
  // These are, in order: empty text, empty braces, a short last group, a non-hex digit, a wrong
  // separator, and a missing closing brace.
  const char* bad[] = {"", "{}", "{00000010-0000-0010-8000-00AA006D2EA}", "{00000010-0000-0010-8000-00AA006D2EAG}",
                       "00000010+0000-0010-8000-00AA006D2EA4", "{00000010-0000-0010-8000-00AA006D2EA4"};
  for (const char* b : bad) {
    GUID out;
    EXPECT_FALSE(GUID::TryParse(b, out)) << b;
  }
  try {
    GUID::Parse("nonsense");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'nonsense' is not a valid GUID value");
  }
}

TEST_F(RegistryFile, LoadsTheServerLibraryNamedByTheFile) {
  // RTL_TEST_SERVER joins the adjacent literals, so it must expand to a string literal. Comment
  // and blank lines come before the entry.
  Write("# test classes\n\n" + kServerClass.ToString() + " " RTL_TEST_SERVER "\n");
  DispatchPtr obj = CreateComObject(kServerClass, IID_IDispatch);
  Variant v(obj);
  EXPECT_EQ(v.Get("Answer").AsInteger(), 42);
}

TEST_F(RegistryFile, DistinguishesUnregisteredFromUnloadable) {
  Write(kOtherClass.ToString() + " " + (dir_ / "missing.so").string() + "\n");
  void* out = nullptr;
  // A class absent from the file and a class listed with a missing library give different codes.
  EXPECT_EQ(CoCreateInstance(kServerClass, IID_IDispatch, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(kOtherClass, IID_IDispatch, &out), CO_E_DLLNOTFOUND);
  try {
    // The throwing form carries the same code as the HRESULT.
    CreateComObject(kServerClass, IID_IDispatch);
    FAIL();
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(e.Message(), "Class not registered");
  }
}

TEST_F(RegistryFile, GarbageLinesNameFileAndLine) {
  struct Case {
    std::string text;
    std::string fragment;
  } cases[] = {
      {"\n\nthis is not a class\n", ":3: 'this' is not a class identifier in braces"},
      {kServerClass.ToString() + "\n", ":1: class " + kServerClass.ToString() + " names no library"},
      {"# ok\n{6F1B2C3D-0000-4000-8000-0000000000A1 /x.so\n", ":2: "},
  };
  // Write itself does not throw on garbage: the error only appears at the next lookup, as
  // "path:line: ...".
  for (const auto& c : cases) {
    Write(c.text);
    void* out = nullptr;
    try {
      CoCreateInstance(kServerClass, IID_IDispatch, &out);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EClassRegistryError& e) {
      EXPECT_NE(e.Message().find(path_ + c.fragment), std::string::npos) << e.Message();
    }
  }
}

TEST_F(RegistryFile, InProcessRegistrationComesFirstAndObserverCounts) {
  Write("");
  int lookups = 0;
  // The observer counts only lookups of kOtherClass.
  SetClassLookupObserver([&](const GUID& g) { lookups += g == kOtherClass; });
  RegisterClassFactory(kOtherClass, [](const GUID& iid, void** out) { return E_NOINTERFACE; });
  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(kOtherClass, IID_IDispatch, &out), E_NOINTERFACE);
  UnregisterClassFactory(kOtherClass);
  // Once unregistered, the empty file is consulted and the class is not found.
  EXPECT_EQ(CoCreateInstance(kOtherClass, IID_IDispatch, &out), REGDB_E_CLASSNOTREG);
  // The observer is cleared before the count is checked, so nothing calls the lambda after lookups
  // goes out of scope.
  SetClassLookupObserver(nullptr);
  EXPECT_EQ(lookups, 2);
}

TEST(OleInit, CountsNestedCalls) {
  EXPECT_EQ(CoInitialize(), S_OK);
  // A nested call still succeeds but reports S_FALSE. Each CoUninitialize undoes one call.
  EXPECT_EQ(CoInitialize(), S_FALSE);
  EXPECT_EQ(CoInitializeCount(), 2);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitializeCount(), 0);
}

}  // namespace

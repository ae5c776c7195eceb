// Engine access: which engine class is used, retries after failure, the failure
// messages, and release at finalization. Engines are stand-ins registered in-process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Dao.h"
#include "rtl/automation.h"
#include "rtl/comobj.h"

using namespace korvane;

namespace {

// kDao35 is the class the engine open tries first and kDao30 the one it tries next; each is paired
// with the interface ID that a created engine must answer for the open to keep it.
const rtl::GUID kDao35 = rtl::GUID::Parse("{00000010-0000-0010-8000-00AA006D2EA4}");
const rtl::GUID kDao35Iid = rtl::GUID::Parse("{00000021-0000-0010-8000-00AA006D2EA4}");
const rtl::GUID kDao30 = rtl::GUID::Parse("{00025E15-0000-0000-C000-000000000046}");
const rtl::GUID kDao30Iid = rtl::GUID::Parse("{00025E17-0000-0000-C000-000000000046}");

// The constructor increments this and the destructor decrements it, and TearDown expects zero, so
// any engine still referenced at the end fails the test.
int g_engines = 0;           // live stand-in engines
// When set, the Release that drops the last reference destroys the engine and then throws. The
// flag is cleared first, so this happens only once per setting.
bool g_failFinalRelease = false;

// A minimal dispatch object: it answers only its configured interface or IDispatch, knows only the
// name "Version", and returns its version string from every Invoke.
class FakeEngine : public rtl::IDispatch {
 public:
  FakeEngine(std::string version, rtl::GUID iid) : version_(std::move(version)), iid_(iid) { ++g_engines; }
  rtl::HResult QueryInterface(const rtl::GUID& iid, void** out) override {
    // Any other interface yields E_NOINTERFACE and leaves the reference count untouched. This is
    // how the wrong-interface test makes the open fail.
    if (iid != iid_ && iid != rtl::IID_IDispatch) return rtl::E_NOINTERFACE;
    AddRef();
    *out = static_cast<rtl::IDispatch*>(this);
    return rtl::S_OK;
  }
  // The count starts at zero, and the factory's QueryInterface supplies the first reference.
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    if (refs_ == 1 && g_failFinalRelease) {
      g_failFinalRelease = false;
      --refs_;
      // The object is deleted before the throw, so the caller sees an error while g_engines still
      // returns to zero.
      delete this;
      throw rtl::Exception("engine refused to release");
    }
    uint32_t r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  rtl::HResult GetIDsOfNames(const rtl::GUID&, const std::vector<std::string>& names, uint32_t,
                             std::vector<rtl::DispId>& ids) override {
    // Every slot is preset to DISPID_UNKNOWN and only names[0] is checked. "Version", in any case
    // through SameText, maps to id 1; anything else fails with DISP_E_UNKNOWNNAME.
    ids.assign(names.size(), rtl::DISPID_UNKNOWN);
    if (!rtl::SameText(names[0], "Version")) return rtl::DISP_E_UNKNOWNNAME;
    ids[0] = 1;
    return rtl::S_OK;
  }
  rtl::HResult Invoke(rtl::DispId, const rtl::GUID&, uint32_t, rtl::DispatchKind, rtl::DispParams&,
                      rtl::Variant* result, rtl::ExcepInfo*, uint32_t*) override {
    // The DispId and arguments are ignored, so every call, whether property get or method, yields
    // the version string.
    if (result) *result = rtl::Variant(version_);
    return rtl::S_OK;
  }
  ~FakeEngine() override { --g_engines; }

 private:
  std::string version_;
  rtl::GUID iid_;
  uint32_t refs_ = 0;
};

// Returns a factory that builds a fresh engine per request and hands back the asked interface.
// When QueryInterface fails, the engine still has zero references, so it is deleted directly.
rtl::ClassFactory Factory(std::string version, rtl::GUID iid) {
  return [version, iid](const rtl::GUID& asked, void** out) {
    auto* e = new FakeEngine(version, iid);
    rtl::HResult hr = e->QueryInterface(asked, out);
    if (rtl::Failed(hr)) delete e;
    return hr;
  };
}

class EngineAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty registration file: only the in-process stand-ins exist.
    reg_ = (std::filesystem::temp_directory_path() / ("korvane-dao-" + std::to_string(getpid()) + ".reg")).string();
    std::ofstream(reg_).close();
    // The previous registry path is kept so TearDown can restore it; an unset variable is saved as
    // an empty string.
    const char* old = std::getenv("KORVANE_CLASS_REGISTRY");
    saved_ = old ? old : "";
    setenv("KORVANE_CLASS_REGISTRY", reg_.c_str(), 1);
    // The reload runs after the variable points at the empty file, so only factories the tests
    // register in-process can be found.
    rtl::ReloadClassRegistry();
    // Records every class lookup in order; the tests compare this list to prove which classes were
    // tried and in what order.
    rtl::SetClassLookupObserver([this](const rtl::GUID& g) { lookups_.push_back(g); });
  }
  void TearDown() override {
    rtl::SetClassLookupObserver(nullptr);
    // Finalization can throw, as the release-failure test shows. The error is swallowed here so
    // that unregistering, the registry restore and the engine count check still run.
    try {
      DaoFinalization();
    } catch (...) {
    }
    rtl::UnregisterClassFactory(kDao35);
    rtl::UnregisterClassFactory(kDao30);
    // Clears the global whatever the test left in it, so no reference survives into the g_engines
    // check.
    DBEngine = rtl::Variant();
    setenv("KORVANE_CLASS_REGISTRY", saved_.c_str(), 1);
    rtl::ReloadClassRegistry();
    std::filesystem::remove(reg_);
    EXPECT_EQ(g_engines, 0);
  }
  std::vector<rtl::GUID> lookups_;
  std::string reg_, saved_;
};

TEST_F(EngineAccess, PrefersDao35AndNeverLooksUp30) {
  rtl::RegisterClassFactory(kDao35, Factory("3.5", kDao35Iid));
  rtl::RegisterClassFactory(kDao30, Factory("3.0", kDao30Iid));
  DaoInitialization();
  EXPECT_TRUE(DBEngineOpen());
  EXPECT_EQ(DBEngine.Get("Version").AsString(), "3.5");
  // Only kDao35 was looked up, because success with the first class stops the search.
  EXPECT_EQ(lookups_, std::vector<rtl::GUID>{kDao35});
  // A second open creates no second engine.
  OpenDBEngine();
  EXPECT_EQ(g_engines, 1);
  EXPECT_EQ(lookups_.size(), 1u);
}

TEST_F(EngineAccess, FallsBackToDao30) {
  rtl::RegisterClassFactory(kDao30, Factory("3.0", kDao30Iid));
  DaoInitialization();
  EXPECT_EQ(DBEngine.Get("Version").AsString(), "3.0");
  // The lookup order shows kDao35 was tried and missed before kDao30 was used.
  EXPECT_EQ(lookups_, (std::vector<rtl::GUID>{kDao35, kDao30}));
}

TEST_F(EngineAccess, NoEngineFailsWithTheExactMessageAndCanRetry) {
  try {
    DaoInitialization();
    FAIL() << "initialization succeeded without an engine";
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(),
              "Can't open the DAO 3.X database engine. It is likely that the 32-bit DAO is not installed on this "
              "system. You will need to install it before proceeding.");
  }
  EXPECT_FALSE(DBEngineOpen());
  EXPECT_TRUE(DBEngine.IsEmpty());
  // Direct calls raise the platform's error for the status.
  EXPECT_THROW(OpenDBEngine(), rtl::EOleSysError);
  // Once a class is registered, a later call opens it.
  rtl::RegisterClassFactory(kDao30, Factory("3.0", kDao30Iid));
  OpenDBEngine();
  EXPECT_TRUE(DBEngineOpen());
  EXPECT_EQ(rtl::CoInitializeCount(), 1);  // the failed attempts left no initialisation behind
}

TEST_F(EngineAccess, AnEngineWithoutTheInterfaceIsNotOpened) {
  // The factory is registered under kDao35 but answers only kDao30Iid, so QueryInterface fails and
  // the factory deletes the engine.
  rtl::RegisterClassFactory(kDao35, Factory("3.5", kDao30Iid));  // answers the wrong interface
  EXPECT_THROW(OpenDBEngine(), rtl::EOleSysError);
  EXPECT_FALSE(DBEngineOpen());
  EXPECT_EQ(g_engines, 0);
}

TEST_F(EngineAccess, FinalizationReleasesTheEngine) {
  rtl::RegisterClassFactory(kDao35, Factory("3.5", kDao35Iid));
  DaoInitialization();
  EXPECT_EQ(g_engines, 1);
  DaoFinalization();
  EXPECT_EQ(g_engines, 0);
  // After finalization DBEngine is null, unlike the empty Variant of an engine that never opened
  // in the no-engine test.
  EXPECT_TRUE(DBEngine.IsNull());
  EXPECT_FALSE(DBEngineOpen());
  EXPECT_EQ(rtl::CoInitializeCount(), 0);
}

TEST_F(EngineAccess, ReleaseFailureBecomesThePackageError) {
  rtl::RegisterClassFactory(kDao35, Factory("3.5", kDao35Iid));
  DaoInitialization();
  // The flag is set after initialization, so only the final release during finalization throws.
  g_failFinalRelease = true;
  try {
    DaoFinalization();
    FAIL();
  } catch (const EKorvaneError& e) {
    EXPECT_EQ(e.Message(), "Error releasing the DBEngine.");
  }
  // Even when the release throws, DBEngine is cleared and the engine counts as closed.
  EXPECT_TRUE(DBEngine.IsNull());
  EXPECT_FALSE(DBEngineOpen());
}

TEST_F(EngineAccess, CheckProgramReleasesUntilNoReferencesAreLeft) {
  rtl::RegisterClassFactory(kDao35, Factory("3.5", kDao35Iid));
  DaoInitialization();
  // A reference the program leaked is released too.
  DBEngine.AsDispatch().detach();
  DaoFinalizationCheckProgram();
  EXPECT_EQ(g_engines, 0);
  EXPECT_TRUE(DBEngine.IsNull());
}

}  // namespace

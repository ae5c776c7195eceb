// The C++ core used directly, as benchmarks and embedding programs use it: a dynaset
// holds its keys only, whatever the size of the rows; on every storage backend.
#include "backend_fixture.h"
#include "daoengine/database.h"
#include "daoengine/recordset.h"

namespace daoengine::testing {
namespace {

class DaoCoreTest : public BackendTest {};

TEST_P(DaoCoreTest, DynasetMemoryFollowsTheKeyCountNotTheRows) {
  Make("CREATE TABLE wide (id {KEY}, payload {BIN});");
  Sql(Server() ? "INSERT INTO wide SELECT i, decode(repeat('00', 4000), 'hex') FROM generate_series(1, 5000) AS s(i)"
               : "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
                 "INSERT INTO wide SELECT i, zeroblob(4000) FROM s;");
  Database::Options options;
  options.connect = Connect();
  auto db = Database::Open(DatabaseName(), options);
  auto rs = db->OpenRecordset("wide", dbOpenDynaset);
  EXPECT_EQ(rs->RecordCount(), 5000);
  rs->MoveLast();  // keys come a page at a time: this collects the rest
  EXPECT_EQ(rs->KeyMemoryBytes(), 5000 * sizeof(int64_t));  // 40 KB for 20 MB of rows
  rs->SetAbsolutePosition(4321);
  EXPECT_EQ(rs->GetValue(0).AsInteger(), 4322);
  EXPECT_EQ(rs->FieldSize(1), 4000);
  rs->Close();
  EXPECT_EQ(rs->KeyMemoryBytes(), 0u);
  db->Close();
  EXPECT_TRUE(db->IsClosed());
}

INSTANTIATE_TEST_SUITE_P(Backends, DaoCoreTest, ::testing::Values(Store::kSqlite, Store::kPostgres), StoreName);

}  // namespace
}  // namespace daoengine::testing

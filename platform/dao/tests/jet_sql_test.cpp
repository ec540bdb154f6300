/*
 * Checks how Jet SQL text is turned into SQLite SQL, comparing the translator's output with exact
 * strings, spacing included. Nothing is run against a database, so a case proves the wording of
 * the SQL and not its result. A test passes a statement and a table resolver to
 * translateStatement, then reads the sql text or the parts split off beside it. Refused input
 * surfaces as a CdbException, whose number the error table compares through errorOf.
 */
#include "jet_sql.h"

#include <gtest/gtest.h>

#include "dao/errors.h"

using dao::JetStatement;

namespace {

// An empty optional means the table is not linked, so its own quoted name stays in the SQL.
dao::TableResolver noLinks() {
    return [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
}

// Returns 0 when the statement translates, so a statement accepted by mistake shows up as 0
// against the expected number. Other exception types pass through and fail the test.
int errorOf(const std::string& jet) {
    try {
        dao::translateStatement(jet, noLinks());
    } catch (const CdbException& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(JetSql, TranslatesTheCallersStatements) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // Some constructs change shape: TOP 5 moves to the end as LIMIT 5, and #2/3/2001# is read
    // month first, giving 2001-02-03. A time alone gets Jet's day zero, 1899-12-30. In LIKE, * and
    // ? become % and _, so a literal % or _ needs the backslash escape. Each operand of & is
    // wrapped in COALESCE because SQLite's || yields NULL if either side is NULL.
    const Case cases[] = {
        {"select * from [images] order by [ID];", "SELECT * FROM \"images\" ORDER BY \"ID\""},
        {"delete * from [t];", "DELETE FROM \"t\""},
        {"DELETE [T].* FROM [T]WHERE ([T].[a] = 3); ", "DELETE FROM \"T\" WHERE ( \"T\".\"a\" = 3 )"},
        {"update [t] set [a] = 0 where FALSE;", "UPDATE \"t\" SET \"a\" = 0 WHERE 0"},
        {"UPDATE [T] SET [T].[D] = 0", "UPDATE \"T\" SET \"D\" = 0"},
        {"select [a] from [t] where [b] like 'x*y?%_'",
         "SELECT \"a\" FROM \"t\" WHERE \"b\" LIKE 'x%y_\\%\\_' ESCAPE '\\'"},
        {"select * from t where d >= #2/3/2001 13:04:05#", "SELECT * FROM \"t\" WHERE \"d\" >= '2001-02-03 13:04:05'"},
        {"select * from t where d = #12:30:00#", "SELECT * FROM \"t\" WHERE \"d\" = '1899-12-30 12:30:00'"},
        {"SELECT TOP 5 [a] FROM [t] ORDER BY [a]", "SELECT \"a\" FROM \"t\" ORDER BY \"a\" LIMIT 5"},
        {"SELECT DISTINCTROW [a] FROM [t]", "SELECT \"a\" FROM \"t\""},
        {"SELECT CLNG(MAX([ID])) AS maxid FROM [t];", "SELECT jet_clng ( max ( \"ID\" ) ) AS \"maxid\" FROM \"t\""},
        {"select * from t where [DBID] = \"a\"\"b'c\"", "SELECT * FROM \"t\" WHERE \"DBID\" = 'a\"b''c'"},
        {"update [t] set [p] = 'dir/' & [f]",
         "UPDATE \"t\" SET \"p\" = COALESCE( 'dir/' , '') || COALESCE( \"f\" , '')"},
        {"select IIf([a] > 1, 'x', 'y') from t", "SELECT iif ( \"a\" > 1 , 'x' , 'y' ) FROM \"t\""},
        {"select [x] from [t] where [a] mod 2 = 1 and [b] = True", "SELECT \"x\" FROM \"t\" WHERE \"a\" % 2 = 1 AND \"b\" = 1"},
        {"INSERT INTO [t] ([a], [b]) VALUES (1, 'x')", "INSERT INTO \"t\" ( \"a\" , \"b\" ) VALUES ( 1 , 'x' )"},
    };
    for (const Case& c : cases) EXPECT_EQ(dao::translateStatement(c.jet, noLinks()).sql, c.sqlite) << c.jet;
}

// SQLite's DELETE and UPDATE take no join on their target, so the join moves into a subquery that
// yields rowids.
TEST(JetSql, JoinsInDeleteAndUpdateChooseRowsByRowid) {
    EXPECT_EQ(dao::translateStatement("DELETE [T].* FROM [T] RIGHT JOIN [U] ON [T].[a] = [U].[b] WHERE ((([U].[b]) Is Null));",
                                      noLinks()).sql,
              "DELETE FROM \"T\" WHERE rowid IN (SELECT \"T\".rowid FROM \"T\" RIGHT JOIN \"U\" ON \"T\".\"a\" = "
              "\"U\".\"b\" WHERE ( ( ( \"U\".\"b\" ) IS NULL ) ))");
    // The target is U, taken from the SET column, though T comes first in the join. A U row
    // without a partner has a NULL [T].[a], so its rowid is selected and D becomes 1.
    EXPECT_EQ(dao::translateStatement("UPDATE [T] RIGHT JOIN [U] ON [T].[a] = [U].[b] SET [U].[D] = 1 WHERE [T].[a] Is Null",
                                      noLinks()).sql,
              "UPDATE \"U\" SET \"D\" = 1 WHERE rowid IN (SELECT \"U\".rowid FROM \"T\" RIGHT JOIN \"U\" ON \"T\".\"a\" "
              "= \"U\".\"b\" WHERE \"T\".\"a\" IS NULL)");
}

TEST(JetSql, MakeTableFromAnExternalDatabase) {
    // The sql keeps only the SELECT; the new table's name and the connect string, with its leading
    // semicolon and the space in the path, come back separately.
    const JetStatement st = dao::translateStatement(
        "SELECT * INTO [TmpImport] FROM [src] IN '' [;DATABASE=/data/a b.zdb];", noLinks());
    EXPECT_EQ(st.kind, JetStatement::Kind::MakeTable);
    EXPECT_EQ(st.targetTable, "TmpImport");
    EXPECT_EQ(st.externalConnect, ";DATABASE=/data/a b.zdb");
    EXPECT_EQ(st.sql, "SELECT * FROM jet_external.\"src\"");
}

TEST(JetSql, LinkedTablesAreNamedInTheirAttachedFile) {
    // The resolver's text is already quoted and goes in as it stands. The alias keeps references
    // such as [images].[ID] valid.
    auto links = [](const std::string& name) -> std::optional<std::string> {
        if (name == "images") return std::string("\"link_1\".\"images\"");
        return std::nullopt;
    };
    EXPECT_EQ(dao::translateStatement("select [images].[ID] from [images] where [ID] = 3", links).sql,
              "SELECT \"images\".\"ID\" FROM \"link_1\".\"images\" AS \"images\" WHERE \"ID\" = 3");
}

TEST(JetSql, SingleTableSelectsAreAddressableRowByRow) {
    const JetStatement st = dao::translateStatement("select [a], [b] from [t] where [a] > 1 order by [b]", noLinks());
    EXPECT_TRUE(st.singleTable);
    EXPECT_EQ(st.tableName, "t");
    EXPECT_EQ(st.selectList, "\"a\" , \"b\"");
    // The tail begins with its own space, so it can directly follow a table name.
    EXPECT_EQ(st.tail, " WHERE \"a\" > 1 ORDER BY \"b\"");
    // A count or a joined row does not correspond to one row of one table.
    EXPECT_FALSE(dao::translateStatement("select count(*) from t", noLinks()).singleTable);
    EXPECT_FALSE(dao::translateStatement("select * from t inner join u on t.a = u.a", noLinks()).singleTable);
}

TEST(JetSql, UnknownSyntaxFailsWithTheEngineErrors) {
    struct Case {
        const char* jet;
        int error;
    };
    // The number depends on where translation stops: 3129 for an unaccepted opening keyword, 3142
    // for text after the semicolon, 3085 for a refused function, even bracketed or qualified, and
    // 3075 for other syntax. A LIKE pattern must be a literal, since a column's wildcards cannot
    // be rewritten beforehand.
    const Case cases[] = {
        {"PRAGMA writable_schema = 1", 3129},
        {"ATTACH DATABASE 'x' AS y", 3129},
        {"select * from t; drop table u", 3142},
        {"select * from t where a = 1 || 2", 3075},
        {"select [randomblob](1000000000) from t", 3085},
        {"select * from t where [a] = [t].[sqlite_version]()", 3085},
        {"select load_extension('x') from t", 3085},
        {"select * from t where [a] like '[a-z]*'", 3075},
        {"select * from t where [a] like [b]", 3075},
        {"select * from t where a = 'open", 3075},
        {"select * from t where (a = 1", 3075},
        {"select * from t where d = #2/30/2001#", 3075},
        {"select * from t where a = ?", 3075},
        {"DROP INDEX x", 3129},
        {"select TOP 5 PERCENT * from t", 3075},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.jet), c.error) << c.jet;
}

// Criteria are a bare expression without WHERE, and text that goes on past the expression is
// refused.
TEST(JetSql, CriteriaTranslate) {
    EXPECT_EQ(dao::translateCriteria("[c] <> '' AND ID = 5", noLinks()), "\"c\" <> '' AND \"ID\" = 5");
    EXPECT_EQ(dao::translateCriteria("TRUE", noLinks()), "1");
    EXPECT_THROW(dao::translateCriteria("1); DROP TABLE t; --", noLinks()), CdbException);
}

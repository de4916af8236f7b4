// The depreciation worked out by the database in one statement: CASE expressions whose branches
// are tried in order, the first that holds giving the value, in the database's decimal
// arithmetic with its power terms in floating point. The cross-check test compares the
// program's functions with it; bench/depreciation times the program against it.
#pragma once

#include <QList>
#include <QString>

namespace lumora::test {

// The columns of zcinfo as the expressions read them, for the month whose first day is the
// literal chosenMonth ("'2020-01-01'").
struct DepreciationCaseSql {
    QString M, N, r, byzj, ljzj, jz;
};

inline DepreciationCaseSql DepreciationCaseExpressions(const QString &chosenMonth)
{
    const QString M = "((year(" + chosenMonth + ")-year(gzrq))*12+(month(" + chosenMonth + ")-month(gzrq)))";
    const QString Mdec = "(cast(" + M + " as decimal(10,4))/12)";
    const QString N = "(case when " + Mdec + "<>floor(" + Mdec + ") then floor(" + Mdec + ")+1 else floor(" +
                      Mdec + ") end)";
    const QString r = "yz*jczl/100";
    const QString d = "(yz-" + r + ")";
    const QString S = "((yjsynx*(yjsynx+1))/2)";
    const QString q4 = "(1-cast(2 as decimal(10,4))/yjsynx)";
    const QString q6 = "(1-cast(2 as decimal(10,6))/yjsynx)";
    const QString C = "(yz*pow(" + q4 + ",0)*2/yjsynx)";
    const QString A = "((" + d + "*yjsynx)/" + S + ")";
    const QString B = "((" + d + "*(yjsynx-" + N + "+2))/" + S + ")";
    const QString sl = "'平均年限法'";
    const QString ddb = "'双倍余额递减法'";
    const QString syd = "'年数总和法'";
    struct Branch {
        QString method, condition, value;
    };
    const QList<Branch> accumulated = {
        {ddb, N + "<=0 and " + N + "<=yjsynx", "0"},
        {ddb, N + ">=1 and " + N + "<=yjsynx and yjsynx<=2", "((" + d + "/yjsynx)/12)*" + M},
        {ddb, N + ">=1 and " + N + "<=yjsynx-2 and yjsynx=3",
         "yz*pow(" + q4 + "," + N + "-1)*2/yjsynx/12*" + M},
        {ddb, N + ">=1 and " + N + "<=yjsynx-2 and yjsynx>3",
         C + "*(1-pow(" + q6 + "," + N + "-1))/(1-" + q6 + ")+yz*pow(" + q6 + "," + N + "-1)*2/yjsynx/12*(" +
             M + "-(" + N + "-1)*12)"},
        {ddb, N + ">=yjsynx-1 and " + N + "<=yjsynx and yjsynx>=3",
         C + "*(1-pow(" + q6 + ",yjsynx-2))/(1-" + q6 + ")+(yz*pow(" + q6 + ",yjsynx-2)-" + r + ")/2/12*(" +
             M + "-(yjsynx-2)*12)"},
        {syd, N + "<=0 and " + N + "<=yjsynx", "0"},
        {syd, N + "=1 and " + N + "<=yjsynx", "(" + d + "*(yjsynx+1-" + N + ")/" + S + ")/12*" + M},
        {syd, N + "=2 and " + N + "<=yjsynx",
         A + "+(" + d + "*(yjsynx-" + N + "+1)/" + S + ")/12*(" + M + "-12*(" + N + "-1))"},
        {syd, N + ">=3 and " + N + "<=yjsynx",
         "(" + A + "+" + B + ")*((cast(" + N + " as decimal(10,3))-1)/2)+(" + d + "*(yjsynx-" + N + "+1)/" +
             S + ")/12*(" + M + "-12*(" + N + "-1))"},
        {sl, N + ">0 and " + N + "<=yjsynx", "((" + d + "/yjsynx)/12)*" + M},
        {sl, N + "<=0", "0"},
    };
    QString ljzj = "case";
    QString jz = "case";
    for (const Branch &branch : accumulated) {
        const QString when = " when zjff=" + branch.method + " and " + branch.condition + " then ";
        ljzj += when + branch.value;
        jz += when + "yz-(" + branch.value + ")";
    }
    ljzj += " else " + d + " end";
    jz += " else yz-" + d + " end";
    const QString byzj =
        "case when zjff=" + sl + " and " + N + ">0 and " + N + "<=yjsynx then yz*(1-jczl/100)/(yjsynx*12)" +
        " when zjff=" + ddb + " and " + N + ">=1 and " + N +
        "<=yjsynx and yjsynx<=2 then yz*(1-jczl/100)/(yjsynx*12)" + " when zjff=" + ddb + " and " + N +
        ">=1 and " + N + "<=yjsynx-2 and yjsynx>=3 then yz*pow(" + q4 + "," + N + "-1)*2/yjsynx/12" +
        " when zjff=" + ddb + " and " + N + ">=yjsynx-1 and " + N + "<=yjsynx and yjsynx>=3 then (yz*pow(" +
        q4 + ",yjsynx-2)-" + r + ")/2/12" + " when zjff=" + syd + " and " + N + ">0 and " + N +
        "<=yjsynx then ((" + d + "*(yjsynx+1-" + N + ")/" + S + "))/12" + " else 0 end";
    return {M, N, r, byzj, ljzj, jz};
}

// The straight-line method alone (its two branches and the fully depreciated rest), as one
// UPDATE of every depreciable asset: what the simplest set-based month costs the database.
inline QString StraightLineUpdate(const QString &chosenMonth)
{
    const DepreciationCaseSql sql = DepreciationCaseExpressions(chosenMonth);
    const QString d = "(yz-" + sql.r + ")";
    const QString value = "((" + d + "/yjsynx)/12)*" + sql.M;
    const QString ljzj = "case when " + sql.N + ">0 and " + sql.N + "<=yjsynx then " + value + " when " + sql.N +
                         "<=0 then 0 else " + d + " end";
    return "UPDATE zcinfo SET ljzj = " + ljzj + ", jz = yz-(" + ljzj + ") WHERE zjff <> '不计提折旧'";
}

} // namespace lumora::test

// The texts of the reference statements: what differs by kind, language, server and option.
#include <gtest/gtest.h>

#include <string>

#include "reference_sources.h"

namespace velta::budget {
namespace {

const SourceOptions kPlain{};
const SourceOptions kUsed{true, 1, 1};

// With the used-analytics join the two differ only in the receiver kind the join looks for.
std::string AsKindTen(std::string text) {
    const size_t kind = text.find("bdjSR_Rcv = 11 ");
    if (kind != std::string::npos) text.replace(kind, 15, "bdjSR_Rcv = 10 ");
    return text;
}

TEST(BudgetReferenceTexts, KindElevenBuildsWhatKindTenBuilds) {
    for (const SourceOptions& options : {kPlain, kUsed}) {
        EXPECT_EQ(AsKindTen(ReferenceSourceSql(11, 7, options)), ReferenceSourceSql(10, 7, options));
        for (const int viewMode : {1, 2}) {
            ASSERT_EQ(AccessTypeOf(11, viewMode), AccessTypeOf(10, viewMode));
            EXPECT_EQ(AsKindTen(AccessSourceSql(11, 7, *AccessTypeOf(11, viewMode), options)),
                      AccessSourceSql(10, 7, *AccessTypeOf(10, viewMode), options));
        }
    }
    EXPECT_NE(ReferenceSourceSql(11, 7, kUsed), ReferenceSourceSql(10, 7, kUsed));
    EXPECT_EQ(AccessTypeOf(10, 2), 4);
    EXPECT_EQ(AccessTypeOf(10, 1), 14);
}

TEST(BudgetReferenceTexts, TheFundCodesEndInOneOnlyForLanguageOne) {
    struct Case {
        uint8_t language;
        const char* ending;
    };
    for (const Case c : {Case{1, " 1 "}, Case{0, " 2 "}, Case{2, " 2 "}, Case{255, " 2 "}}) {
        const std::string text = ReferenceSourceSql(51, 7, SourceOptions{false, c.language, 1});
        EXPECT_TRUE(text.ends_with(std::string("Spr_CdLng = ") + c.ending)) << int{c.language} << ": " << text;
    }
}

TEST(BudgetReferenceTexts, CustomDictionariesStartAboveOneThousand) {
    const std::string custom = ReferenceSourceSql(1001, 7, kPlain);
    EXPECT_NE(custom.find("where SprF_CdSpr = 100001 and"), std::string::npos) << custom;
    EXPECT_EQ(custom.find("100002"), std::string::npos);
    for (const uint16_t kind : {0, 12, 44, 999, 1000}) {
        EXPECT_EQ(ReferenceSourceSql(kind, 7, kPlain), "") << kind;
        EXPECT_EQ(AccessSourceSql(kind, 7, 5, kPlain), "") << kind;
        EXPECT_EQ(AccessTypeOf(kind, 2), std::nullopt) << kind;
    }
    EXPECT_EQ(AccessTypeOf(1001, 2), 5);
    EXPECT_EQ(AccessTypeOf(1001, 1), 9);
}

TEST(BudgetReferenceTexts, ContractsDifferOnlyByTheServer) {
    const std::string msSql = ReferenceSourceSql(9, 7, kPlain);
    const std::string oracle = ReferenceSourceSql(9, 7, SourceOptions{false, 1, 2});
    EXPECT_EQ(msSql,
              "select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,cast(DOG_RCD as varchar(50)) pCd ,'Договор №' + Dog_Num + ' от ' + "
              "CONVERT(varchar(10), Dog_DtDog, 4) pNm from DOG ");
    EXPECT_EQ(oracle,
              "select 1 pTyp, Dog_Rcd pRcd, 0 pOwn ,To_Char(Dog_Rcd) pCd ,'Договор №' || Dog_Num || ' от ' || "
              "To_Char( Dog_DtDog ) pNm from DOG ");
    EXPECT_EQ(AccessSourceSql(9, 7, 26, kPlain), AccessSourceSql(9, 7, 27, kPlain)) << "one filter for both types";
}

TEST(BudgetReferenceTexts, TheUsedAnalyticsJoinNarrowsTheElementsOnly) {
    for (const uint16_t kind : {10, 28, 33, 1001}) {
        const std::string plain = ReferenceSourceSql(kind, 7, kPlain);
        const std::string used = ReferenceSourceSql(kind, 7, kUsed);
        EXPECT_EQ(plain.find("UsedAnl"), std::string::npos) << kind;
        const size_t join = used.find(" INNER JOIN ( select distinct XAnl_RcdR");
        const size_t groups = used.find("union all select 2");
        ASSERT_NE(join, std::string::npos) << kind;
        EXPECT_LT(join, used.find("where")) << "right after the first FROM, kind " << kind;
        EXPECT_EQ(used.find("UsedAnl", groups), std::string::npos) << "groups stay whole, kind " << kind;
        EXPECT_EQ(used.substr(groups), plain.substr(plain.find("union all select 2"))) << kind;
    }
    EXPECT_EQ(UsedAnalyticsSql(7, 10, "SprSP_Rcd"),
              " INNER JOIN ( select distinct XAnl_RcdR from bdjstrrcv inner join AnlCrdRcv on AnlCrdR_Type=bdjSR_Rcv "
              "INNER JOIN XAnl ON AnlCrdr_Crd = XAnl_CdCrd AND XAnl_Lvl=AnlCrdR_Nmr where bdjstr_rcd=7 AND XAnl_CdCrd "
              "in ( Select BdjStr_AnlCrd from BdjStr where BdjStr_Rcd=7 UNION select BdjSS_Anl from BdjStrSchD where "
              "BdjStr_Rcd=7 UNION select BdjSS_Anl from BdjStrSchK where BdjStr_Rcd=7 ) AND bdjSR_Rcv = 10 ) UsedAnl "
              "ON UsedAnl.XAnl_RcdR = SprSP_Rcd ");
}

TEST(BudgetReferenceTexts, ALimitGoesAfterTheElementCondition) {
    EXPECT_EQ(AccessSourceSql(25, 7, 18, kPlain),
              " select 1 pTyp, SysKbk_Rcd as pRcd, 0 as pOwn, LTRIM( SysKbk_Cd) as pCd, SysKbk_Nm as pNm from SysKbk "
              " where exists ( select UsrObj_Rcd from UserOuObj where UsrObj_Type = 18 and UsrObj_Bp = 0 and "
              "UsrObj_Rcd = SysKbk_Rcd and ( UsrOu_Role = 0 and UsrOu_CdUsr = :pUsr or UsrOu_Role = 1 and UsrOu_CdUsr "
              "in ( select userrole_rcd from /*SYS_SCHEMA*/usertorole where user_rcd = :pUsr and userrole_firm = "
              ":pFrm ) ) ) ");
    const std::string centres = AccessSourceSql(33, 7, 3, kPlain);
    EXPECT_NE(centres.find("(select distinct CelmonOtv_Par from CelmonOtv) and exists ( select UsrObj_Rcd from "
                           "UserOuObj where UsrObj_Type = 3 "),
              std::string::npos)
        << centres;
    const std::string custom = AccessSourceSql(1001, 7, 5, kPlain);
    EXPECT_LT(custom.find("AND SprF_Own<>0 )  and exists"), custom.find("union all")) << custom;
}

TEST(BudgetReferenceTexts, TheAccessCountJoinsTheDictionaryForCustomTypesOnly) {
    EXPECT_EQ(AccessObjectsCountSql(3, 33),
              " select count ( UsrObj_Rcd ) as pRcd from UserOuObj  where UsrObj_Type = 3 and UsrObj_Bp = 0 and ( "
              "UsrOu_Role = 0 and UsrOu_CdUsr = :pUsr or UsrOu_Role = 1 and UsrOu_CdUsr in ( select userrole_rcd from "
              "/*SYS_SCHEMA*/usertorole where user_rcd = :pUsr and userrole_firm = :pFrm ) ) ");
    for (const int32_t type : {5, 9}) {
        EXPECT_NE(AccessObjectsCountSql(type, 1001).find(" inner join SprFAnl SF on SF.SprF_CdSpr = :SprF_CdSpr"),
                  std::string::npos);
        EXPECT_EQ(AccessObjectsCountSql(type, 0).find("SprFAnl"), std::string::npos);
    }
    EXPECT_EQ(AccessObjectsCountSql(4, 10).find("SprFAnl"), std::string::npos);
}

}  // namespace
}  // namespace velta::budget

// The postings of one flow from PELDOR's templates: the named fields the templates read, filled from
// the flow in FinFlow's record buffer, and the generation, now or through the editor's generator.
#pragma once

#include <cstdint>

#include "flow_tables.h"
#include "line_generators.h"
#include "velta/abi/posting.h"

namespace velta::dobrant {

struct GeneratorInputs {
    int16_t docKind;
    uint8_t templateCode;  // Flow_CdTpl
    int16_t partyKind;     // Flow_PtnTyp
    int16_t baseKind;
    int32_t baseRecord;
    bool generating;      // false: PELDOR's editor asks for the generator
    bool payrollSetting;  // the site parameter "FTHOBnkpl"
};
FlowGenerator ChooseFlowGenerator(const GeneratorInputs& inputs);

// Every template field of the flow in the record buffer; every field is emptied first, so nothing
// of the previous flow of a run reaches this one's postings.
void FillFlowPostingFields();
// The fields of the base document, the party and the paid documents (A_FlwAcc).
void FillBaseDocFields();
// The eleven sums of the paid documents in A_FlwAcc.
void SumPaidDocuments();

struct FlowGeneration {
    bool generate;
    int32_t operation;
    bool rowRead;  // FinFlow's record buffer already holds the flow
};
// Fills the fields of the flow of that record and generates its postings under the operation, or
// leaves the generator PELDOR's editor calls in `generator` (null for none). Always 1.
int GenFlowPostings(int16_t kind, int32_t record, const FlowGeneration& generation, PostingGenerator* generator);

}  // namespace velta::dobrant

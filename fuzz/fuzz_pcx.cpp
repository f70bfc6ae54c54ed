/*
 * Fuzzes the PCX reader and touches everything it returns through UseAll.
 */
#include "fuzz_reader.h"
#include "picture/formats/pcx_reader.h"

QC_FUZZ_READER(qc::ReadPcx)

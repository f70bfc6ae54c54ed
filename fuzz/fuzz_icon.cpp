/*
 * Fuzzes the icon reader and touches everything it returns through UseAll.
 */
#include "fuzz_reader.h"
#include "picture/formats/icon_reader.h"

QC_FUZZ_READER(qc::ReadIcon)

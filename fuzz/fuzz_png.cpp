/*
 * Fuzzes the PNG reader and touches everything it returns through UseAll.
 */
#include "fuzz_reader.h"
#include "picture/formats/png_reader.h"

QC_FUZZ_READER(qc::ReadPng)

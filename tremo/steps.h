// The steps of the dialogue that have units of their own.
#pragma once

#include "answers.h"
#include "params.h"

// The area of coverage and its bounds; for kind 6 first the map questions.
void ask_area(answers& a, plot_params& p);

// The time span: a number of days up to today, or begin and end dates.
void ask_time_span(answers& a, const run_state& run, plot_params& p);

// Kind 6: the overlay file, its colour and the stations.
void ask_overlay_output(answers& a, run_state& run, plot_params& p);

// An integer answer within lo..hi, asked again with the reason until it is.
int ask_in_range(answers& a, const char* prompt, int lo, int hi, const char* reason);

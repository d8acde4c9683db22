# The map generator's arithmetic: the surveys' correction of a level's expected rate, the draws
# kept for moving parts, the fit that finds the correction again from played outcomes, and the
# trim that corrects only the levels a survey saw stray.
import math
import os
import tempfile
import unittest

import fit
import levelgen
import trim

KNOTS = {0: 1.0, 50: 1.2, 100: 2.0}


class LevelBias(unittest.TestCase):
    def test_between_and_beyond_the_knots(self):
        cases = [
            ({}, 40, 1.0),        # no survey yet: the parts' own account
            (KNOTS, 0, 1.0),
            (KNOTS, 25, 1.1),
            (KNOTS, 75, 1.6),
            (KNOTS, 100, 2.0),
            (KNOTS, 140, 2.0),    # past the last knot it holds
            ({10: 1.5}, 3, 1.5),  # before the first too
        ]
        for bias, level, want in cases:
            with self.subTest(bias=bias, level=level):
                self.assertAlmostEqual(levelgen.level_bias(bias, level), want)

    def test_read_back_from_the_in_level_file(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("# comment\nslope 0.040\n0 4 3 12.5\nbias 0 1.050\nbias 99 1.675\n")
        try:
            losses, met, slope, bias = levelgen.read_in_level(f.name)
        finally:
            os.unlink(f.name)
        self.assertEqual((losses, met, slope), ({(0, 4): 3}, {(0, 4): 12.5}, 0.04))
        self.assertEqual(bias, {0: 1.05, 99: 1.675})


class MoverDraws(unittest.TestCase):
    POOL = {0: [0, 1, 2, 3], 1: [0, 1, 2, 3, 4]}
    MOVING = {(1, 3), (1, 4)}

    def draws(self, level, count, moving):
        draws = levelgen.read_description(levelgen.description(level, self.POOL, count, moving))
        if level >= 2:
            self.assertEqual(draws[0], (0, 1, list(levelgen.GATES[0])))
            draws = draws[1:]
        return draws

    def test_a_rising_share_of_the_parts_comes_from_the_moving_ones(self):
        last = levelgen.LEVELS - 1
        cases = [
            # level, parts, moving parts in the pool, draws kept for moving parts
            (levelgen.MOVERS_FROM, 12, self.MOVING, 0),
            (last, 10, self.MOVING, round(10 * levelgen.MOVERS_LAST)),
            (last, 10, set(), 0),  # none in the pool: every part from the whole pool
            (1, 3, self.MOVING, 0),
        ]
        for level, count, moving, kept in cases:
            with self.subTest(level=level, count=count, moving=moving):
                draws = self.draws(level, count, moving)
                self.assertEqual(sum(n for _g, n, _c in draws), count)
                only_moving = [(g, n, c) for g, n, c in draws if all((g, i) in moving for i in c)]
                self.assertEqual(sum(n for _g, n, _c in only_moving), kept)

    def test_the_share_only_rises(self):
        shares = [levelgen.mover_share(level) for level in range(levelgen.LEVELS)]
        self.assertEqual(shares, sorted(shares))
        self.assertEqual(shares[0], 0)
        self.assertAlmostEqual(shares[-1], levelgen.MOVERS_LAST)


class FitTally(unittest.TestCase):
    def test_each_loss_goes_to_the_part_that_ended_the_run(self):
        # Level 0 draws two parts from 0-0 and 0-1; a run meets each draw for the share it reached.
        texts = ["2,0-1"]
        runs = [(0, False, 0.5, "0-1"), (0, False, 0.5, "out_of_view"), (0, True, 1.0, None)]
        losses, met = {}, {}
        fit.tally(texts, runs, 0.0, losses, met)
        # A ball lost out of view names no part: the loss is the outcome's alone.
        self.assertEqual(losses, {(0, 1): 1})
        self.assertEqual(met, {(0, 0): 2.0, (0, 1): 2.0})


class FittedBias(unittest.TestCase):
    def test_finds_the_correction_the_outcomes_were_played_with(self):
        # One part; level L draws 2 + L // 10 of it, so the expected rate falls with the level.
        hazard = ({(0, 0): 0.08}, 0.0, {})
        texts = [f"{2 + level // 10},0" for level in range(100)]
        for true in (0.8, 1.6):
            with self.subTest(true=true):
                runs = []
                for level in range(0, 100, 5):
                    p = levelgen.expected_rate(texts[level], hazard) ** true
                    done = round(60 * p)
                    runs += [(level, k < done, 1.0, None) for k in range(60)]
                bias = fit.fitted_bias([(texts, runs)], hazard)
                for knot, k in bias.items():
                    self.assertLess(abs(k - true), 0.15, f"knot {knot}: {k:.3f}")


class Trim(unittest.TestCase):
    def test_only_levels_whose_neighbourhood_strays_are_trimmed(self):
        # One part; level L draws 2 + L // 10 of it. Levels 20-29 play as if the rate were raised
        # to 1.5; the rest as expected; level 9 was never surveyed; level 12 was always lost.
        hazard = ({(0, 0): 0.08}, 0.0, {})
        texts = [f"{2 + level // 10},0" for level in range(30)]
        runs = []
        for level in range(30):
            if level == 9:
                continue
            p = levelgen.expected_rate(texts[level], hazard) ** (1.5 if level >= 20 else 1.0)
            done = 0 if level == 12 else round(200 * p)
            runs += [(level, k < done, 1.0, None) for k in range(200)]
        trims = trim.trims(texts, runs, hazard)
        cases = [
            (5, 1.0, 0.0),    # seen as expected
            (9, 1.0, 0.0),    # unsurveyed, its neighbours as expected
            (25, 1.5 ** trim.DAMPING, 0.05),  # its neighbourhood strays as a whole
            (29, 1.5 ** trim.DAMPING, 0.05),  # the last level: its neighbours below it only
        ]
        for level, want, within in cases:
            with self.subTest(level=level):
                self.assertLessEqual(abs(trims[level] - want), within)
        # A level lost on every run pulls its neighbours' pooled rate down, but never past the limits.
        self.assertTrue(all(trim.TRIM_LIMITS[0] <= k <= trim.TRIM_LIMITS[1] for k in trims.values()))
        self.assertNotEqual(trims[12], 1.0)


if __name__ == "__main__":
    unittest.main()
